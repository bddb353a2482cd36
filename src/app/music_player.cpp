#include "app/music_player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/data_files.h"
#include "assets/mp3_frames.h"

MusicPlayer musicPlayer;

namespace {

Mix_Music* music = nullptr;

// Sound is optional: the one line says why it is missing, and the picture
// keeps exactly the same timing. A soundtrack already reported absent among
// the data files needs no line of its own.
void reportSilence(const char* why, const char* detail, const char* file = "") {
    data_files::reportProblem(file, std::string("no sound: ") + why + " (" + detail + ")");
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA (loaded by SDL) prints its own errors, several lines when there is no
// sound card; the show's one line says it all. ALSA's error handler is
// global to the library, so one set here also holds for SDL's copy.
void silenceAlsaErrors() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(ignoreAlsaError);
}

// What is wrong with the soundtrack's frames, or "" (also when it cannot
// be read: a missing file is the data-file check's to report).
std::string soundtrackProblem(const char* fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return "";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return mp3::checkStream(bytes.data(), bytes.size()).problem;
}

}  // namespace

void MusicPlayer::play(const char* fileName) {
    if (!enabled_) return;
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return reportSilence("no audio device", SDL_GetError());
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
        return reportSilence("the audio output cannot be opened", Mix_GetError());
    open_ = true;
    // A damaged file would make the decoder print its own notes while it
    // plays: it is told in our one line and not played.
    if (const std::string problem = soundtrackProblem(fileName); !problem.empty())
        return data_files::reportDamage(std::string("soundtrack ") + fileName + ": " + problem);
    music = Mix_LoadMUS(fileName);
    if (!music) return reportSilence("cannot play the soundtrack", Mix_GetError(), fileName);
    if (Mix_PlayMusic(music, -1) != 0) reportSilence("cannot start the soundtrack", Mix_GetError());
}

bool MusicPlayer::playing() const { return open_ && Mix_PlayingMusic() != 0; }

void MusicPlayer::stop() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

void MusicPlayer::pause() {
    if (music) Mix_PauseMusic();
}

void MusicPlayer::resume() {
    if (music) Mix_ResumeMusic();
}

void MusicPlayer::seek(int64_t demoTime) {
    if (!music) return;
    double seconds = double(demoTime) / 1000;
    const double length = Mix_MusicDuration(music);
    if (length > 0) seconds = std::fmod(seconds, length);
    Mix_SetMusicPosition(seconds);
}

double MusicPlayer::position() const { return music ? Mix_GetMusicPosition(music) : -1; }
