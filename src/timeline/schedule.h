// The show's schedule: every window of DemoTime in which a step of the frame
// runs, in the order the frame runs them, each with a name. It is the one
// source of the scene windows: the frame, the scene list, jumps by scene and
// the information overlay all read it. Depends on the scene functions.
#pragma once
#include <cstdint>
#include <span>

struct ScheduleEntry {
    const char* name;        // unique; lower case, words joined by '-'
    int64_t start, end;      // the step runs strictly inside: start < T < end
    bool scene;              // false for the old film's opening and closing brackets
    void (*run)(int64_t T);  // runs the step at show time T (it derives the local time)
};

std::span<const ScheduleEntry> schedule();

// True when T lies strictly inside the entry's window: a frame exactly on a
// boundary runs neither neighbour.
inline bool runsAt(const ScheduleEntry& entry, int64_t T) { return entry.start < T && T < entry.end; }

// One call of a scene function as a schedule step makes it.
struct SceneCall {
    const void* scene;      // the function's address
    int argumentCount;      // 0 to 2
    int64_t arguments[2];   // local time first, then the extra argument
    int randomDraws;        // values of the show's random sequence the call draws
};
using SceneCallObserver = void (*)(const SceneCall&);
// A test seam: while an observer is set, every step reports its scene call
// to it in place of drawing; nullptr runs the scenes again.
void observeSceneCalls(SceneCallObserver observer);

// Hands `visit` the scene call of every step that runs at T, in the frame's
// order, drawing nothing (an observer set by a test stays set).
void visitSceneCallsAt(int64_t T, void (*visit)(const SceneCall& call, void* user), void* user);
