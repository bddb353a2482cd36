// The show's random sequence frame by frame. Only the camera shake draws
// from it during the show, one value a frame while a scene the schedule
// runs shakes; so where the sequence stands at any frame is a function of
// the frames drawn before it. Counted here from the schedule's own scene
// calls, each of which knows what it draws by the shake's one rule
// (scenes/camera_shake.h), never from a list of its own, the pre-roll puts
// the sequence where the show played on a fixed frame grid from DemoTime 0
// would have it: a frame drawn after a jump, and the first frame of a
// section or a segment, take the show's values.
// Depends on the schedule and the frame grid.
#pragma once
#include <cstdint>

#include "frame/frame_grid.h"

// The values the frame at DemoTime T draws.
int randomDrawsAt(int64_t T);

// The sequence's position (values drawn since state 1) just before the
// show, played on `grid` from DemoTime 0 after its start-up, draws its
// frame at T (T need not lie on the grid: the frames before it count).
uint64_t randomPositionAt(int64_t T, const FrameGrid& grid);
