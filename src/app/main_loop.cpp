#include "app/main_loop.h"

#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/demo_clock.h"
#include "app/gl_window.h"
#include "app/music_player.h"
#include "app/startup.h"
#include "timeline/schedule.h"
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

namespace {

int64_t scheduleStart(const char* name) {
    for (const ScheduleEntry& entry : schedule())
        if (std::string_view(entry.name) == name) return entry.start;
    return 0;
}

// GL state the show carries from scene to scene that no frame of the
// pre-roll would set: the soldiers field leaves the depth test passing equal
// depths and nothing sets it back, so every frame after its first (the
// torus' second pass among them) draws so.
void setCarriedState(int64_t firstFrame) {
    glDepthFunc(firstFrame > scheduleStart("soldiers-field") ? GL_LEQUAL : GL_LESS);
}

}  // namespace

void playPreRoll(int64_t demoTime) {
    setCarriedState(std::max<int64_t>(0, demoTime - PreRoll::kFrames * PreRoll::kStep));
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
