#include "app/main_loop.h"

#include <cstdio>
#include <string>

#include "app/benchmark.h"
#include "app/info_overlay.h"
#include "app/music_player.h"
#include "app/scaled_target.h"
#include "app/show_options.h"
#include "app/show_steps.h"
#include "app/show_transport.h"
#include "draw2d/frame_target.h"
#include "frame/frame_state.h"
#include "platform/offscreen_context.h"
#include "platform/platform.h"
#include "program/diagnostics.h"
#include "program/stop_request.h"
#include "timeline/gl_window.h"
#include "timeline/time_notation.h"
#include "timeline/timeline.h"

namespace {

// While paused with nothing to redraw the loop sleeps on the event queue at
// most this long, so the status line keeps its once-a-second pace.
constexpr int kIdleWaitMs = 100;

std::string musicText() {
    const double position = musicPlayer.position();
    if (position < 0) return "music off";
    char text[32];
    std::snprintf(text, sizeof text, "music %.3f s", position);
    return text;
}

// What the viewer steers and sees beyond the show itself.
struct Viewer {
    ShowTransport transport;
    FrameMeter meter;
    bool overlay = false;
    bool verbose = false;
    int64_t frames = 0;  // shown
    double lastFrameMs = 0, nextReportMs = 0;

    void act(platform::Key key) {
        using platform::Key;
        switch (key) {
            case Key::Pause: transport.togglePause(); break;
            case Key::Back: transport.seekBy(-ShowTransport::kSeekStep); break;
            case Key::Forward: transport.seekBy(ShowTransport::kSeekStep); break;
            case Key::PreviousScene: transport.previousScene(); break;
            case Key::NextScene: transport.nextScene(); break;
            case Key::Home: transport.jumpTo(0); break;
            case Key::FrameBack: transport.stepFrame(-1); break;
            case Key::FrameForward: transport.stepFrame(1); break;
            case Key::Fullscreen: platform::toggleFullscreen(); break;
            case Key::Overlay: overlay = !overlay; break;
        }
    }

    // Every frame shown, after the show's own drawing (and its scaling into
    // the window) and before the swap; a jump's hidden lead-in is not seen.
    void finishFrame() {
        if (!frameTarget::isShown()) return;
        const double now = realMilliseconds();
        meter.frameDone(now);
        if (transport.paused() && frames > 0) glWindow.advanceTitleClock(int64_t(now - lastFrameMs));
        lastFrameMs = now;
        ++frames;
        if (overlay) drawInfoOverlay(infoText(frameState.frameTime, transport.paused(), meter));
        report(now);
    }

    // The status line, at most once a second: after a frame, or while paused
    // with nothing drawn.
    void report(double now) {
        if (!verbose || !glWindow.loaded || now < nextReportMs) return;
        diagnostics::print("frame %lld DemoTime %lld (%s) %s%s", static_cast<long long>(frames),
                           static_cast<long long>(frameState.frameTime), formatDemoTime(frameState.frameTime).c_str(),
                           musicText().c_str(), transport.paused() ? " paused" : "");
        nextReportMs = now + 1000;
    }
};

platform::WindowRequest windowRequest(const ShowOptions& options) {
    platform::WindowRequest request{frameState.width(), frameState.height(), false, "veltrano engine"};
    if (options.windowed) request.width = options.windowWidth, request.height = options.windowHeight;
    request.windowed = options.windowed;
    request.display = options.display;
    request.vsync = options.vsync;
    // Drawing off-screen, the samples are the framebuffer's: a scaled copy
    // into a multisampled window is not possible.
    request.msaa = options.drawsOffScreen() ? 0 : options.msaa;
    return request;
}

bool displayExists(int display) {
    if (display == 0) return true;  // the show's own case: any failure is the window's to report
    const int count = platform::displayCount();
    if (count == 0 || display < count) return true;  // no display at all: opening the window says so
    diagnostics::print("--display %d: there %s %d display%s (0 to %d)", display, count == 1 ? "is" : "are", count,
                       count == 1 ? "" : "s", count - 1);
    return false;
}

void warnWithoutMultisampling(int wanted, int samples) {
    if (wanted > 0 && samples < wanted)
        diagnostics::print("--msaa %d: no such visual here; drawing with %d samples", wanted, samples);
}

// 0 after Escape or a close; after SIGINT or SIGTERM, a line that says
// where the show was and 128 + the signal.
int stoppedBySignal() {
    if (!stop_request::requested()) return 0;
    diagnostics::print("stopped by %s at DemoTime %s", stop_request::signalName(),
                       formatDemoTime(frameState.frameTime).c_str());
    return stop_request::exitStatus();
}

// The window, and the off-screen target when the show draws at its own
// size; false (with the reason said) when either cannot be had.
bool openShowWindow(const ShowOptions& options, ScaledTarget* scaled) {
    if (!glWindow.open(windowRequest(options), true)) return false;
    if (!options.drawsOffScreen()) {
        warnWithoutMultisampling(options.msaa, platform::multisampleSamples());
        return true;
    }
    std::string error;
    if (!scaled->create(options.renderWidth, options.renderHeight, options.msaa, &error)) {
        diagnostics::print("--render-size %dx%d: %s", options.renderWidth, options.renderHeight, error.c_str());
        glWindow.destroy();
        return false;
    }
    warnWithoutMultisampling(options.msaa, scaled->samples());
    return true;
}

void closeShow() {
    glWindow.destroy();
    musicPlayer.stop();
}

}  // namespace

int runShow(const ShowOptions& options) {
    musicPlayer.setEnabled(options.music && !options.benchmark);
    frameState.setVirtualSize();
    if (!displayExists(options.display)) return 2;
    ScaledTarget scaled;
    if (!openShowWindow(options, &scaled)) return 1;
    if (options.verbose) diagnostics::print("drawing with %s", platform::contextDescription().c_str());
    if (options.benchmark) return runBenchmark(options);
    Viewer viewer;
    viewer.verbose = options.verbose;
    const ScopedBeforeSwap viewerStep([](void* user) { static_cast<Viewer*>(user)->finishFrame(); }, &viewer);
    while (glWindow.running) {
        const platform::Events events = platform::pumpEvents();
        if (events.escapePressed || events.closeRequested || stop_request::requested()) {
            closeShow();
            return stoppedBySignal();
        }
        if (glWindow.contextReady != 1) continue;
        if (events.resized) frameTarget::restoreViewport();
        if (!glWindow.loaded) {
            startShowOnce();
            if (options.start > 0) viewer.transport.jumpTo(options.start);
        }
        for (int k = 0; k < events.keyCount; ++k) viewer.act(events.keys[k]);
        if (options.stop >= 0 && viewer.transport.now() >= options.stop) {
            if (!options.loop) {
                closeShow();
                return 0;
            }
            viewer.transport.jumpTo(options.start);
        }
        // Paused, the picture only changes when the viewer does something or
        // the window asks for it again.
        if (viewer.transport.paused() && events.keyCount == 0 && !events.resized && !events.exposed) {
            viewer.report(realMilliseconds());
            platform::waitForEvents(kIdleWaitMs);
            continue;
        }
        Timeline::runFrame();
        if (options.loop && frameState.frameTime > kShowEndMs) {
            platform::dropPostedClose();
            viewer.transport.jumpTo(0);
        }
    }
    return 1;
}
