#include "app/startup.h"

#include "app/gl_window.h"
#include "app/music_player.h"

void runStartup() {
    glWindow.setupGlState();
    musicPlayer.play("music.mp3");
}

void drawLoadingScreen() {}
