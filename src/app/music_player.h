// MusicPlayer: starts the soundtrack file from its beginning, looping, in
// SDL_mixer's audio thread, and stops all output when the window goes away.
// The picture never waits for it and never reads its position; without a
// device or a file the show runs silently with the same timing, and a
// damaged file (its frames checked first) is reported and not played. A
// viewer's pause and jumps pause it and move it to the picture's DemoTime.
// Depends on SDL_mixer, the MP3 frame check and the data-file report.
#pragma once
#include <cstdint>

class MusicPlayer {
public:
    void play(const char* fileName);
    void stop();
    bool playing() const;

    // A player that is not enabled plays nothing (the show without music).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void pause();
    void resume();
    // Moves the soundtrack to `demoTime`, wrapped into its length as it loops.
    void seek(int64_t demoTime);
    // Seconds into the soundtrack; negative when nothing plays.
    double position() const;

private:
    bool open_ = false;
    bool enabled_ = true;
};

extern MusicPlayer musicPlayer;
