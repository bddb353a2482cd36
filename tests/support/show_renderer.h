// The show's own start-up, packs and shaders in a test process, through the
// offline renderer (tests that include this compile tools/render's
// offline_renderer.cpp and link veltrano_packs). Opened once per process:
// off-screen, or in a hidden window for the tests of the viewer.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "offline_renderer.h"
#include "support/gl_test_context.h"

namespace test {

inline OfflineRenderer& showRenderer() {
    static OfflineRenderer renderer;
    static const bool opened = [] {
        std::string error;
        const bool ok = renderer.open({}, 0, 0, &error) == platform::OffscreenResult::Ok;
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }();
    (void)opened;
    return renderer;
}

inline OfflineRenderer& showRendererInAWindow() {
    static OfflineRenderer renderer;
    static const bool opened = [] {
        const bool ok = openWindowContext();
        if (ok) renderer.start();
        else ADD_FAILURE() << "no GL window";
        return ok;
    }();
    (void)opened;
    return renderer;
}

}  // namespace test
