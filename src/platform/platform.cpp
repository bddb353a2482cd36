#include "platform/platform.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace platform {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool coversDisplay = false;
int windowedWidth = 1024, windowedHeight = 768;
int64_t swaps = 0;

void requestGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Anti-aliasing is asked for only when wanted, so the show's own visual stays
// the plain one.
void requestMultisampling(int samples) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// SIGINT and SIGTERM belong to the program (its stop request), never to
// SDL, which would turn them into a close event that a program without an
// event loop never reads.
void leaveSignalsToTheProgram() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

// SDL's video start-up on an X server shared with busy clients (parallel
// tests on one Xvfb) was seen to fail once in a while although the server
// answers: a few short retries before giving up.
bool initVideo() {
    leaveSignalsToTheProgram();
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) return true;
        if (attempt == 3) return false;
        SDL_Delay(250);
    }
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Wayland on a Wayland session (X11 programs may still reach it through
// XWayland, but natively is better), X11 under X; SDL_VIDEODRIVER still
// chooses. Only these two: SDL's other drivers (offscreen, KMS) would fail
// later with messages that hide the real cause, a display that is not
// there. False, with the reason, when there is neither.
bool chooseVideoDriver(std::string* detail) {
    if (environment("SDL_VIDEODRIVER")) return true;
    const bool wayland = environment("WAYLAND_DISPLAY") != nullptr;
    if (!wayland && !environment("DISPLAY")) {
        if (detail) *detail = "no display: neither WAYLAND_DISPLAY nor DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland,x11" : "x11");
    return true;
}

// Which display did not answer, with SDL's reason.
std::string displayProblem() {
    std::string named;
    if (const char* wayland = environment("WAYLAND_DISPLAY")) named = std::string("the Wayland display ") + wayland;
    if (const char* x11 = environment("DISPLAY")) named += (named.empty() ? "the display " : " nor the display ") + std::string(x11);
    if (named.empty()) named = "the display SDL_VIDEODRIVER names";
    return "cannot open " + named + " (" + SDL_GetError() + ")";
}

// The event a posted close is, registered once; SDL's event queue is
// started for it when no window started it (drawn off-screen, the show
// still posts its close at its end).
Uint32 closeEvent() {
    static Uint32 type = 0;
    if (type != 0) return type;
    leaveSignalsToTheProgram();
    if (SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        const Uint32 registered = SDL_RegisterEvents(1);
        if (registered != Uint32(-1)) type = registered;
    }
    return type;
}

// True when the display offers a mode of exactly the requested size.
bool displayHasMode(int display, int width, int height, SDL_DisplayMode* mode) {
    const SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr};
    return SDL_GetClosestDisplayMode(display, &wanted, mode) && mode->w == width && mode->h == height;
}

SDL_Window* createDecoratedWindow(const WindowRequest& request, Uint32 flags) {
    windowedWidth = request.width, windowedHeight = request.height;
    return SDL_CreateWindow(request.title, SDL_WINDOWPOS_CENTERED_DISPLAY(request.display),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(request.display), request.width, request.height,
                            flags | SDL_WINDOW_RESIZABLE);
}

// The show's window covers the display. When the desktop is already as wide
// as the show, or the display has no mode of the show's size (Xvfb, some
// Wayland set-ups), it is a borderless window at the desktop's size and the
// engine maps its virtual screen onto it; otherwise the display switches to
// the show's mode, and SDL puts the desktop mode back when the window closes.
SDL_Window* createShowWindow(const WindowRequest& request, Uint32 flags) {
    if (request.hidden)
        return SDL_CreateWindow(request.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                request.width, request.height, flags | SDL_WINDOW_HIDDEN);
    if (request.windowed) return createDecoratedWindow(request, flags);
    coversDisplay = true;
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    const int display = request.display;
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(display, &bounds);
    SDL_DisplayMode desktop, mode;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) desktop.w = request.width, desktop.h = request.height;
    if (desktop.w == request.width || !displayHasMode(display, request.width, request.height, &mode))
        return SDL_CreateWindow(request.title, bounds.x, bounds.y, desktop.w, desktop.h, flags);
    SDL_Window* created = SDL_CreateWindow(request.title, bounds.x, bounds.y, request.width, request.height, flags);
    if (created && (SDL_SetWindowDisplayMode(created, &mode) != 0 ||
                    SDL_SetWindowFullscreen(created, SDL_WINDOW_FULLSCREEN) != 0))
        SDL_SetWindowSize(created, desktop.w, desktop.h);  // no switch after all: cover the desktop
    return created;
}

// Holding a seek or frame-step key repeats it; the toggles act once a press.
void noteKey(const SDL_KeyboardEvent& key, Events* seen) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    Key pressed;
    switch (key.keysym.sym) {
        case SDLK_SPACE: pressed = Key::Pause; break;
        case SDLK_LEFT: pressed = Key::Back; break;
        case SDLK_RIGHT: pressed = Key::Forward; break;
        case SDLK_PAGEUP: pressed = Key::PreviousScene; break;
        case SDLK_PAGEDOWN: pressed = Key::NextScene; break;
        case SDLK_HOME: pressed = Key::Home; break;
        case SDLK_COMMA: pressed = Key::FrameBack; break;
        case SDLK_PERIOD: pressed = Key::FrameForward; break;
        case SDLK_f: pressed = Key::Fullscreen; break;
        case SDLK_RETURN: if (!alt) return; pressed = Key::Fullscreen; break;
        case SDLK_TAB: pressed = Key::Overlay; break;
        default: return;
    }
    const bool toggle = pressed == Key::Pause || pressed == Key::Fullscreen || pressed == Key::Overlay;
    if ((toggle && key.repeat) || seen->keyCount == Events::kKeyCapacity) return;
    seen->keys[seen->keyCount++] = pressed;
}

}  // namespace

WindowResult openWindow(const WindowRequest& request, std::string* detail) {
    if (!chooseVideoDriver(detail)) return WindowResult::NoVideo;
    if (!initVideo()) {
        if (detail) *detail = displayProblem();
        return WindowResult::NoVideo;
    }
    requestGlAttributes();
    if (request.msaa > 0) requestMultisampling(request.msaa);
    window = createShowWindow(request, SDL_WINDOW_OPENGL);
    if (!window && request.msaa > 0) {  // no multisampled visual: the plain one
        requestMultisampling(0);
        window = createShowWindow(request, SDL_WINDOW_OPENGL);
    }
    if (!window) {
        if (detail) *detail = SDL_GetError();
        return WindowResult::NoPixelFormat;
    }
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        if (detail) *detail = SDL_GetError();
        closeWindow();
        return WindowResult::NoContext;
    }
    if (!request.vsync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0))
        SDL_GL_SetSwapInterval(0);
    if (!request.hidden && !request.windowed) SDL_ShowCursor(SDL_DISABLE);
    return WindowResult::Ok;
}

void closeWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);  // leaving fullscreen puts the desktop mode back
    context = nullptr;
    window = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
}

bool windowOpen() { return window != nullptr; }

int displayCount() {
    leaveSignalsToTheProgram();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    const int count = SDL_GetNumVideoDisplays();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return count;
}

int multisampleSamples() {
    int buffers = 0, samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    return buffers > 0 ? samples : 0;
}

// Full screen from here is the desktop's own mode on the window's display:
// no mode switch, so going back and forth is quick and the desktop is kept.
void toggleFullscreen() {
    if (!window) return;
    if (coversDisplay) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        const int display = SDL_GetWindowDisplayIndex(window);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    }
    coversDisplay = !coversDisplay;
}

void setWindowSize(int width, int height) {
    if (window) SDL_SetWindowSize(window, width, height);
}

void drawableSize(int* width, int* height) {
    *width = *height = 0;
    if (window) SDL_GL_GetDrawableSize(window, width, height);
}

void swapBuffers() {
    if (!window) return;
    SDL_GL_SwapWindow(window);
    ++swaps;
}

int64_t swapCount() { return swaps; }

void setTitle(const char* title) {
    if (window) SDL_SetWindowTitle(window, title);
}

const char* windowVideoDriver() {
    const char* driver = window ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "no";
}

void showErrorBox(const char* caption, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

Events pumpEvents() {
    Events seen;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == closeEvent())
            seen.closeRequested = true;
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            seen.closeRequested = true;
        else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                   event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            seen.resized = true;
        else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                   event.window.event == SDL_WINDOWEVENT_RESTORED))
            seen.exposed = true;
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            seen.escapePressed = true;
        else if (event.type == SDL_KEYDOWN)
            noteKey(event.key, &seen);
    }
    return seen;
}

void waitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void dropPostedClose() {
    if (closeEvent()) SDL_FlushEvent(closeEvent());
}

void postClose() {
    if (!closeEvent()) return;
    SDL_Event event{};
    event.type = closeEvent();
    SDL_PushEvent(&event);
}

int64_t performanceCounter() {
    static const Uint64 origin = SDL_GetPerformanceCounter();
    return int64_t(SDL_GetPerformanceCounter() - origin);
}

int64_t performanceFrequency() { return int64_t(SDL_GetPerformanceFrequency()); }

uint32_t tickCount() { return SDL_GetTicks(); }

}  // namespace platform
