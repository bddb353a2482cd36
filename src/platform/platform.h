// The one layer that knows SDL: the window and its GL context (Wayland or
// X11), the display mode, events, the performance counter, the window
// title, message boxes and, for the tests of the window, a private X
// server. Everything above it sees only these functions, so the rest of
// the engine stays free of SDL. Drawing without a window needs none of
// this: platform/offscreen_context.h. Depends on SDL2 and, for the private
// X server, Xlib.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct WindowRequest {
    int width = 800;
    int height = 600;
    bool hidden = false;      // offline rendering and tests: an unseen window of exactly width x height
    const char* title = "";
    bool windowed = false;    // a decorated, resizable window of width x height instead of covering the display
    int display = 0;          // the monitor, counted from 0
    bool vsync = false;       // wait for the refresh before each swap (adaptive where offered)
    int msaa = 0;             // samples per pixel; without such a visual the window has none
};

enum class WindowResult {
    Ok,
    NoVideo,        // SDL could not reach a display
    NoPixelFormat,  // no double-buffered RGBA visual with depth
    NoContext,      // the GL context could not be created or made current
};

// The show's window: borderless, topmost, covering the display, with the
// display switched to the requested size unless it is already that wide (the
// mode comes back when the window closes). A display that cannot switch still
// yields a window at whatever size it offers. Hidden windows are plain
// offscreen-sized windows. The context is current on return.
WindowResult openWindow(const WindowRequest& request, std::string* detail);
void closeWindow();
bool windowOpen();

void drawableSize(int* width, int* height);
// The monitors SDL sees (it starts the video subsystem when needed).
int displayCount();
// Samples per pixel the window's visual really has.
int multisampleSamples();
// Switches between covering the window's display and a decorated window.
void toggleFullscreen();
// Sets the window's size (tests, and the window after leaving full screen).
void setWindowSize(int width, int height);
void swapBuffers();
// The swaps so far: how many frames the window has shown.
int64_t swapCount();
void setTitle(const char* title);
// The SDL video driver the window runs on ("x11", "wayland"), or "no".
const char* windowVideoDriver();
void showErrorBox(const char* caption, const char* text);

// What the event pump saw since the last call.
// The keys a viewer steers the show with (key repeat included for seeking).
enum class Key { Pause, Back, Forward, PreviousScene, NextScene, Home, FrameBack, FrameForward, Fullscreen, Overlay };

struct Events {
    bool closeRequested = false;  // window-manager close, or a posted close
    bool escapePressed = false;
    bool resized = false;         // the drawable may have a new size (resized, or moved to another monitor)
    bool exposed = false;         // the window's picture must be drawn again (uncovered, restored)
    static constexpr int kKeyCapacity = 16;
    Key keys[kKeyCapacity];       // in the order pressed; more in one pump are dropped
    int keyCount = 0;
};
Events pumpEvents();
// Sleeps until an event is waiting (it stays queued for pumpEvents) or
// `milliseconds` have passed.
void waitForEvents(int milliseconds);
void postClose();
// Drops a posted close that is still waiting (the show looping at its end).
void dropPostedClose();

// The high-resolution counter, counted from the first call so that it stays
// small on machines with a long uptime, and its ticks per second.
int64_t performanceCounter();
int64_t performanceFrequency();
// Milliseconds since start-up (the system tick count the billboards scroll by).
uint32_t tickCount();

// Makes sure a window can be opened under X: when DISPLAY is unset or its
// server does not answer, starts a private Xvfb (stopped at exit) and
// points DISPLAY at it. False if none can be had.
bool ensureDisplay(std::string* detail);

}  // namespace platform
