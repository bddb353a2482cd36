// The start-up, run once on the first frame that has a GL context: shaders,
// texture and model packs (with the loading picture shown as soon as its
// tiles are in GL), volume texture, walk-cycle display lists, music, the
// random tables, mesh centring, the water torus list and the render target,
// in that fixed order. DemoTime 0 is its end. Depends on every bank and
// library it fills, the window's frame bracket and the music player.
#pragma once
#include <string>
#include <vector>

void runStartup();
// The steps that load the texture and model packs, link their textures and
// set the show's GL defaults (also for tools that want the show's textures).
void setupGlState();
void drawLoadingScreen();
// The one loading frame: drawLoadingScreen inside a frame bracket. The
// texture bank calls it as soon as the picture's tiles are loaded.
void showLoadingFrame();

// How long each start-up step took, in order (a diagnostic for tools).
struct StartupStep {
    std::string name;
    double milliseconds;
};
const std::vector<StartupStep>& startupTimings();
// Closes the step that began at the previous call (or at the start-up's start).
void recordStartupStep(const char* name);
