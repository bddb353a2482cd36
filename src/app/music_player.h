// MusicPlayer: starts the soundtrack file from its beginning, looping, and
// stops all output when the window goes away. The picture never waits for
// it and never reads its position.
#pragma once

class MusicPlayer {
public:
    void play(const char* fileName);
    void stop();
};

extern MusicPlayer musicPlayer;
