/*
 * Works out where the show's random sequence stands by adding up, frame by frame, the draws of the
 * scene calls the schedule makes at each DemoTime, without drawing anything.
 */
#include "timeline/random_draws.h"

#include "math/random_tables.h"
#include "timeline/schedule.h"

namespace {

void addDraws(const SceneCall& call, void* user) { *static_cast<int*>(user) += call.randomDraws; }

}  // namespace

int randomDrawsAt(int64_t T) {
    int draws = 0;
    visitSceneCallsAt(T, addDraws, &draws);
    return draws;
}

uint64_t randomPositionAt(int64_t T, const FrameGrid& grid) {
    uint64_t position = kRandomTableDraws;
    // Starts after the kRandomTableDraws start-up values and adds every grid frame strictly before
    // T, so the cost grows with the number of frames before T.
    for (int64_t k = 0; grid.demoTime(k) < T; ++k) position += uint64_t(randomDrawsAt(grid.demoTime(k)));
    return position;
}
