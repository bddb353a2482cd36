// The show's scenes as a viewer moves through them: the scene at a DemoTime,
// the scene starts before and after it, a scene by name and the show's
// length. Everything is read from the schedule, which stays the one source
// of the windows and names. No GL, no I/O; depends on the schedule.
#pragma once
#include <cstdint>
#include <string_view>

#include "timeline/schedule.h"
#include "timeline/timeline.h"

// The scene whose window holds T, counting its start (a frame exactly on a
// start belongs to the scene beginning there); null between scenes.
const ScheduleEntry* sceneAt(int64_t T);
// The scene a moment counts with: the one whose window holds T, or between
// two scenes the one before (null only before the first scene).
const ScheduleEntry* sceneOrPreviousAt(int64_t T);
// The scene named `name`, or null.
const ScheduleEntry* findScene(std::string_view name);
// The first scene start after T; kShowEndMs when no scene starts later.
int64_t nextSceneStart(int64_t T);
// The last scene start more than `grace` ms before T (so that a viewer
// who has just arrived at a start goes on to the one before); 0 at the top.
int64_t previousSceneStart(int64_t T, int64_t grace);
