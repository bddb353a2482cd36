// Off-screen GL contexts, with no window system at all: no X server, no
// Wayland compositor. Through EGL's device platform a GPU (a device with a
// DRM render node) is preferred, else Mesa's software device; without the
// device platform, EGL's surfaceless platform. The context is a
// compatibility one (the show is fixed-function GL) and has no default
// framebuffer: everything is drawn into framebuffer objects.
//
// The device comes from a GpuChoice: the program's --gpu, or when that was
// not given VELTRANO_GPU, or auto. Devices are numbered as EGL lists them.
// Depends on EGL (through libepoxy) and cli/gpu_choice.h.
#pragma once
#include <string>

#include "cli/gpu_choice.h"

namespace platform {

enum class OffscreenResult {
    Ok,
    BadChoice,  // a device that does not exist, or a VELTRANO_GPU that is no choice
    NoContext,  // nothing tried gave a context
};

// Makes an off-screen context current. On failure *detail is one line:
// the devices found for BadChoice, everything tried for NoContext.
OffscreenResult openOffscreenContext(cli::GpuChoice choice, std::string* detail);
void closeOffscreenContext();
// The exit status of a program that could not open one: 2 for a choice
// that names no device (like any bad argument), 1 otherwise.
inline int exitStatusFor(OffscreenResult result) { return result == OffscreenResult::BadChoice ? 2 : 1; }
bool offscreenContextOpen();

// The current context in words: the GL renderer and what it runs on, e.g.
// "llvmpipe (LLVM 15.0.6, 256 bits), EGL device 0 (software)" or
// "..., SDL x11 window".
std::string contextDescription();

}  // namespace platform
