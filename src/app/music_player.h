// MusicPlayer: starts the soundtrack file from its beginning, looping, in
// SDL_mixer's audio thread, and stops all output when the window goes away.
// The picture never waits for it and never reads its position; without a
// device or a file the show runs silently with the same timing.
#pragma once

class MusicPlayer {
public:
    void play(const char* fileName);
    void stop();
    bool playing() const;

private:
    bool open_ = false;
};

extern MusicPlayer musicPlayer;
