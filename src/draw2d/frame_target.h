// The frame's target: where the frames of the show are drawn. In the show
// that is the window (framebuffer 0 at the drawable's size); a capture draws
// into an off-screen framebuffer of any size instead. Every step that goes
// "back to the window" — an off-screen pass ending, the viewport put back —
// comes back here, so the show's own frames are the same either way.
// restoreViewport() maps the 800 x 600 virtual screen onto the target
// (letterboxed, centred), so the picture is whole whatever size the window
// system or a capture gave. Depends on GL (GLEW), the frame state (virtual
// size) and, for the window's size, on platform/.
#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace frameTarget {

// Frames go to the window (the default).
void useWindow();
// Frames go to `framebuffer`, `width` x `height` pixels.
void useFramebuffer(GLuint framebuffer, int width, int height);

// True while frames go to the window: only then is a finished frame shown.
bool isWindow();
// Makes the frame's target the current framebuffer.
void bind();
// The target's size in pixels; the window's is its drawable's (0 x 0 while
// there is none).
void size(int* width, int* height);
// Sets the viewport to the largest centred 4:3 rectangle of the target.
void restoreViewport();

// The bottom-left width x height pixels of the buffer being drawn (the
// window's back buffer, before the swap), as RGB rows from the top row
// down: GL's rows run bottom up, pictures' top down.
std::vector<uint8_t> readBackBuffer(int width, int height);

}  // namespace frameTarget
