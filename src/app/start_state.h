// The state the start-up leaves, kept so that a frame drawn after a jump
// starts from it, as a new process does, and not from whatever the scene
// before the jump left (the depth test, the face winding, fog, texture
// matrices and units, the blend function, the texture bank's idea of what
// is enabled). The pre-roll restores it before it sets what the show
// carries. It covers the fixed-function state the engine sets but the
// current vertex attributes, which every draw gives; it is read and set
// value by value, since a driver may skip restoring groups from its
// attribute stack that it thinks unchanged. Depends on GL, the frame state
// and the camera.
#pragma once

// Keeps the current state as the start state; the start-up calls it last.
void keepStartState();
// Restores the kept state; does nothing before keepStartState. Called
// between frames.
void restoreStartState();
