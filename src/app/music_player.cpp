#include "app/music_player.h"

MusicPlayer musicPlayer;

// Silent until the audio back end lands; the show's timing never depends on it.
void MusicPlayer::play(const char*) {}
void MusicPlayer::stop() {}
