#include "app/main_loop.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "app/demo_clock.h"
#include "app/gl_window.h"
#include "app/music_player.h"
#include "app/startup.h"
#include "timeline/timeline.h"

bool enterProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return false;
    std::string folder(path, size_t(length));
    folder.erase(folder.find_last_of('/') + 1);
    return chdir(folder.c_str()) == 0;
}

void startShowOnce() {
    if (glWindow.loaded) return;
    runStartup();
    demoClock.calibrate();
    demoClock.start();
    glWindow.loaded = 1;
}

void drawFrameAt(int64_t demoTime) {
    heldTime::set(demoTime);
    Timeline::runFrame();
}

void playPreRoll(int64_t demoTime) {
    for (int k = PreRoll::kFrames; k >= 1; --k) drawFrameAt(std::max<int64_t>(0, demoTime - k * PreRoll::kStep));
}

int runShow() {
    glWindow.setVirtualSize();
    if (!glWindow.open({glWindow.width(), glWindow.height(), false, "veltrano engine"}, true)) return 1;
    while (glWindow.running) {
        const platform::Events events = platform::pumpEvents();
        if (events.escapePressed) platform::postClose();
        if (events.closeRequested) {
            glWindow.destroy();
            musicPlayer.stop();
            return 0;
        }
        if (glWindow.contextReady == 1) {
            startShowOnce();
            Timeline::runFrame();
        }
    }
    return 1;
}
