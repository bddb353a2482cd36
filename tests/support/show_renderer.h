// The show's own start-up, packs and shaders in a test process, through the
// offline renderer (tests that include this compile tools/render's
// offline_renderer.cpp and link veltrano_packs). Opened once per process.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "offline_renderer.h"

namespace test {

inline OfflineRenderer& showRenderer() {
    static OfflineRenderer renderer;
    static const bool opened = [] {
        std::string error;
        const bool ok = renderer.open(&error);
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }();
    (void)opened;
    return renderer;
}

}  // namespace test
