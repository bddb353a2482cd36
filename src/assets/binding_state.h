// BindingState: what texture binding shares with the rest of a frame -- the
// frame's DemoTime (animated overlays pick their picture by it) and the two
// flags that say whether a bind switched blending on and whether a second
// texture unit is in use (mesh drawing reads and clears the latter). The GL
// window carries them for everyone above; they live here, with the texture
// bank, so that assets/ depends on nothing above it. No GL, no I/O.
#pragma once
#include <cstdint>

struct BindingState {
    int64_t frameTime = 0;
    int multitexture = 0;
    int blending = 0;
};

extern BindingState bindingState;
