// The frame's target: where the frames of the show are drawn. In the show
// that is the window (framebuffer 0 at the drawable's size), or, drawing at
// a chosen size, an off-screen framebuffer that each frame's end scales into
// the window (present()); a capture draws into an off-screen framebuffer of
// any size that is read back, never shown. Every step that goes "back to
// the window" — an off-screen pass ending, the viewport put back — comes
// back here, so the show's own frames are the same either way.
// restoreViewport() maps the 800 x 600 virtual screen onto the target
// (letterboxed, centred), so the picture is whole whatever size the window
// system or a capture gave.
//
// Frames can also be hidden: drawn and finished as usual but not shown (the
// frames a jump draws to lead up to its target). Depends on GL (libepoxy), the
// frame state (virtual size) and, for the window's size, on platform/.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace frameTarget {

// Frames go to the window (the default).
void useWindow();
// What "the window" is when the context has none (an off-screen context):
// `framebuffer`, `width` x `height` pixels, read back and never shown.
// Framebuffer 0 is the window system's own window again.
void setWindowFramebuffer(GLuint framebuffer, int width, int height);
// Frames go to `framebuffer`, `width` x `height` pixels, to be read back.
void useFramebuffer(GLuint framebuffer, int width, int height);
// Frames go to `framebuffer`, `width` x `height` pixels, and are shown:
// present() scales each into the window. A multisampled framebuffer needs
// `resolved`, a single-sampled one of the same size to resolve into first
// (0 for none).
void useShownFramebuffer(GLuint framebuffer, GLuint resolved, int width, int height);

// True while frames go to the window itself.
bool isWindow();
// True while a finished frame reaches the screen: it goes to the window, or
// to a framebuffer shown in it, and frames are not hidden.
bool isShown();
// Frames drawn while hidden are finished (their before-swap steps run) but
// neither presented nor swapped.
void setHidden(bool hidden);

// Hides the frames drawn while it lives.
class ScopedHiddenFrames {
public:
    ScopedHiddenFrames() { setHidden(true); }
    ~ScopedHiddenFrames() { setHidden(false); }
    ScopedHiddenFrames(const ScopedHiddenFrames&) = delete;
    ScopedHiddenFrames& operator=(const ScopedHiddenFrames&) = delete;
};
// Makes the frame's target the current framebuffer.
void bind();
// The frame's target's framebuffer name (0: the window system's window).
GLuint framebuffer();
// For a shown framebuffer (unless frames are hidden): clears the window and
// scales the target's picture area into the window's with linear
// filtering, then leaves the window bound; the frame's GL state is as it
// was. Nothing for the window itself or a target that is read back.
void present();
// The target's size in pixels; the window's is its drawable's (0 x 0 while
// there is none), or that of the framebuffer standing in for it.
void size(int* width, int* height);
// Sets the viewport to the largest centred 4:3 rectangle of the target.
void restoreViewport();

// The largest centred 4:3 rectangle of a width x height area, bottom-left
// origin; the whole virtual screen when the area is empty.
struct Rect {
    int x, y, width, height;
};
Rect pictureArea(int width, int height);

// The bottom-left width x height pixels of the buffer being drawn (the
// window's back buffer before the swap, or the framebuffer's colour), as
// RGB rows from the top row down: GL's rows run bottom up, pictures' top
// down.
std::vector<uint8_t> readBackBuffer(int width, int height);

}  // namespace frameTarget
