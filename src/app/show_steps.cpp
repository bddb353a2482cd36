#include "app/show_steps.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "app/start_state.h"
#include "app/startup.h"
#include "frame/demo_clock.h"
#include "frame/demo_random.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "platform/program_folders.h"
#include "program/stop_request.h"
#include "timeline/gl_window.h"
#include "timeline/random_draws.h"
#include "timeline/schedule.h"
#include "timeline/timeline.h"

bool enterProgramFolder() { return program_folders::enterDataFolder(); }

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

// State the show carries from scene to scene that no frame of the pre-roll
// would set. The soldiers field leaves the depth test passing equal depths
// and nothing sets it back, so every frame after its first (the torus'
// second pass among them) draws so. The underwater pool leaves the far
// plane at 20 until the cube reflection's recap puts it back to 10, so the
// scenes between (the ribbon tree, the blobs, the cuts) project with it.
void setCarriedState(int64_t firstFrame) {
    glDepthFunc(firstFrame > scheduleStart("soldiers-field") ? GL_LEQUAL : GL_LESS);
    const bool poolPlanes =
        firstFrame > scheduleStart("underwater-pool") && firstFrame <= scheduleStart("cube-reflection-recap");
    camera.setFarPlane(poolPlanes ? 20 : 10);
}

}  // namespace

double realMilliseconds() { return double(platform::performanceCounter()) * 1000 / platform::performanceFrequency(); }

bool playPreRoll(int64_t demoTime, const FrameGrid& grid) {
    restoreStartState();
    setCarriedState(std::max<int64_t>(0, demoTime - PreRoll::kFrames * PreRoll::kStep));
    for (int k = PreRoll::kFrames; k >= 1; --k) {
        // Its frames may be slow ones: a stop is seen between them.
        if (stop_request::requested()) return false;
        drawFrameAt(std::max<int64_t>(0, demoTime - k * PreRoll::kStep));
    }
    demoRandom.seek(randomPositionAt(demoTime, grid));
    return true;
}
