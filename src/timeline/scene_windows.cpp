/*
 * Answers a viewer's questions about scene windows by scanning the whole schedule each time;
 * entries with scene false, the old film's brackets, are skipped so only named scenes count.
 */
#include "timeline/scene_windows.h"

#include <algorithm>

// Unlike runsAt, this counts the start itself: at T = 6000 it returns soldiers-field, even though
// no step runs there.
const ScheduleEntry* sceneAt(int64_t T) {
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene && entry.start <= T && T < entry.end) return &entry;
    return nullptr;
}

// Keeps the latest start at or before T; T = 21000 falls between soldiers-field, which ends at
// 20000, and texture-sequence at 22000, so it returns soldiers-field.
const ScheduleEntry* sceneOrPreviousAt(int64_t T) {
    const ScheduleEntry* found = nullptr;
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene && entry.start <= T && (!found || entry.start > found->start)) found = &entry;
    return found;
}

const ScheduleEntry* findScene(std::string_view name) {
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene && name == entry.name) return &entry;
    return nullptr;
}

int64_t nextSceneStart(int64_t T) {
    int64_t next = kShowEndMs;
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene && entry.start > T) next = std::min(next, entry.start);
    return next;
}

// With grace 500 and T = 22200, 22000 is not below 21700, so the answer is 6000.
int64_t previousSceneStart(int64_t T, int64_t grace) {
    int64_t previous = 0;
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene && entry.start < T - grace) previous = std::max(previous, entry.start);
    return previous;
}
