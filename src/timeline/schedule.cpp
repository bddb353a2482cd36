#include "timeline/schedule.h"

#include <type_traits>

#include "scenes/scenes.h"

namespace {

SceneCallObserver observer = nullptr;

// The values of the random sequence one scene call draws: only a scene
// that takes a Shake flag draws, by the shake's own rule.
template <typename... Args>
int randomDraws(void (*)(Args...), Args...) {
    return 0;
}
int randomDraws(void (*)(int64_t, Shake), int64_t localTime, Shake shake) { return cameraShakes(localTime, shake); }

// Runs a scene function, or only reports the call while a test observes.
template <typename... Args>
void call(void (*scene)(Args...), std::type_identity_t<Args>... arguments) {
    if (observer)
        observer({reinterpret_cast<const void*>(scene), int(sizeof...(Args)), {int64_t(arguments)...},
                  randomDraws(scene, arguments...)});
    else
        scene(arguments...);
}

// The first 37 s are drawn into the render target between the old film's
// two brackets and shown through its filter.
constexpr ScheduleEntry kSchedule[] = {
    {"old-film-begin", 0, 37000, false, [](int64_t) { call(OldFilm::begin); }},
    {"title", 0, 6000, true, [](int64_t T) { call(drawTitle, T); }},
    {"soldiers-field", 6000, 20000, true, [](int64_t T) { call(drawSoldiersField, T - 6000); }},
    {"texture-sequence", 22000, 37000, true, [](int64_t T) { call(drawTextureSequence, T - 22000); }},
    {"old-film-end", 0, 37000, false, [](int64_t T) { call(OldFilm::end, T); }},
    {"stop-card", 37000, 40000, true, [](int64_t T) { call(drawStopCard, T - 37000); }},
    {"clouds", 40000, 50000, true, [](int64_t T) { call(drawCloudsScene, T - 40000); }},
    {"bump-tunnel", 50000, 60000, true, [](int64_t T) { call(drawBumpTunnelScene, T - 50000); }},
    {"lava-grotto", 60000, 68500, true, [](int64_t T) { call(drawLavaGrottoScene, T - 60000); }},
    {"hedgehog", 68500, 77000, true, [](int64_t T) { call(drawHedgehogScene, T - 68500); }},
    {"cube-reflection", 77000, 87500, true, [](int64_t T) { call(drawCubeReflectionScene, T - 77000); }},
    {"torus-stripes", 87500, 98000, true, [](int64_t T) { call(drawTorusStripes, T - 87500); }},
    {"bubbles", 98000, 111000, true, [](int64_t T) { call(drawBubblesScene, T - 98000); }},
    {"caustics-tunnel", 111000, 123500, true, [](int64_t T) { call(drawCausticsTunnel, T - 111000); }},
    {"ribbon-glow", 123500, 133000, true, [](int64_t T) { call(drawRibbonGlow, T - 123500, 1); }},
    {"rotating-mesh", 133000, 143000, true, [](int64_t T) { call(drawRotatingMesh, T - 133000, Shake::On); }},
    {"underwater-pool", 143000, 156000, true, [](int64_t T) { call(drawUnderwaterScene, T - 143000, Shake::On); }},
    {"ribbon-tree", 156000, 165000, true, [](int64_t T) { call(drawRibbonTree, T - 156000); }},
    // Three blob sections that jump through the scene's own time line while
    // their captions count on from 165 s.
    {"blobs-1", 165000, 170000, true, [](int64_t T) { call(drawBlobsScene, T - 163000, T - 165000); }},
    {"blobs-2", 170000, 175000, true, [](int64_t T) { call(drawBlobsScene, T - 147000, T - 165000); }},
    {"blobs-3", 175000, 180000, true, [](int64_t T) { call(drawBlobsScene, T - 111000, T - 165000); }},
    // Rapid cuts, then a recap of four scenes at 750 ms each on one offset.
    {"hedgehog-cut", 180000, 182000, true, [](int64_t T) { call(drawHedgehogScene, T - 180000); }},
    {"underwater-pool-cut", 182000, 184000, true, [](int64_t T) { call(drawUnderwaterScene, T - 180000, Shake::Off); }},
    {"blobs-cut", 184000, 186000, true, [](int64_t T) { call(drawBlobsScene, T - 182000, T - 182000); }},
    {"torus-stripes-recap", 186000, 186750, true, [](int64_t T) { call(drawTorusStripes, T - 186000); }},
    {"cube-reflection-recap", 186750, 187500, true, [](int64_t T) { call(drawCubeReflectionScene, T - 186000); }},
    {"rotating-mesh-recap", 187500, 188250, true, [](int64_t T) { call(drawRotatingMesh, T - 186000, Shake::Off); }},
    {"clouds-recap", 188250, 189000, true, [](int64_t T) { call(drawCloudsScene, T - 186000); }},
    {"end-card", 189000, 200000, true, [](int64_t T) { call(drawEndCard, T - 189000); }},
};

}  // namespace

std::span<const ScheduleEntry> schedule() { return kSchedule; }

void observeSceneCalls(SceneCallObserver sceneObserver) { observer = sceneObserver; }

void visitSceneCallsAt(int64_t T, void (*visit)(const SceneCall&, void*), void* user) {
    static void (*visitor)(const SceneCall&, void*);
    static void* visitorUser;
    visitor = visit, visitorUser = user;
    const SceneCallObserver previous = observer;
    observer = [](const SceneCall& call) { visitor(call, visitorUser); };
    for (const ScheduleEntry& entry : kSchedule)
        if (runsAt(entry, T)) entry.run(T);
    observer = previous;
}
