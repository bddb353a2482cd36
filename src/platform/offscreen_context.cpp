/*
 * Opens a desktop OpenGL context that needs no window and no surface, kept in one file-level
 * display and context. openOffscreenContext resolves the GpuChoice, lists the EGL devices, and
 * builds an ordered list of candidates with candidatesFor. It then calls makeContext on each
 * candidate until one is current, and keeps the winner's name for contextDescription. A failed
 * makeContext clears its own display before it returns, so the next attempt starts from
 * EGL_NO_DISPLAY. closeOffscreenContext tears everything down through release.
 */
#include "platform/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

// EGL_EXT_device_drm_render_node, newer than the registry libepoxy 1.5 knows.
#ifndef EGL_DRM_RENDER_NODE_FILE_EXT
#define EGL_DRM_RENDER_NODE_FILE_EXT 0x3377
#endif

namespace platform {
namespace {

// One EGL device: software is set when it advertises EGL_MESA_device_software, and renderNode is
// filled only when it offers the render-node extension and returns a path.
struct Device {
    EGLDeviceEXT handle;
    bool software;
    std::string renderNode;  // "" for none
};

struct Candidate {
    std::string name;      // as the failure line names it
    EGLenum platform;      // EGL_PLATFORM_DEVICE_EXT or EGL_PLATFORM_SURFACELESS_MESA
    void* nativeDisplay;   // the device, or the default display
    bool forceSoftware;    // surfaceless only: keep Mesa off any GPU
};

// The single display and context the file holds at a time; release resets both, and
// offscreenContextOpen tests only the context.
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
// The name of the candidate that succeeded, cleared by closeOffscreenContext.
std::string deviceUsed;

// Both the space-separated list and the name are padded with spaces so only whole names match,
// e.g. "EGL_KHR_no_config" is not found inside "EGL_KHR_no_config_context"; a null list counts as
// no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Client extensions are queried on EGL_NO_DISPLAY, so they can be checked before any display
// exists.
bool clientHas(const char* name) { return hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name); }

std::vector<Device> listDevices() {
    // Without both extensions no devices are listed, and candidatesFor can offer only the
    // surfaceless platform.
    if (!clientHas("EGL_EXT_device_enumeration") || !clientHas("EGL_EXT_platform_device")) return {};
    EGLint count = 0;
    // The first call asks only for the count; the second fills a buffer of that size and may lower
    // count, so the loop uses the returned value.
    if (!eglQueryDevicesEXT(0, nullptr, &count) || count <= 0) return {};
    std::vector<EGLDeviceEXT> handles(count);
    if (!eglQueryDevicesEXT(count, handles.data(), &count)) return {};
    std::vector<Device> devices;
    for (int i = 0; i < count; ++i) {
        const char* extensions = eglQueryDeviceStringEXT(handles[i], EGL_EXTENSIONS);
        const char* node = hasExtension(extensions, "EGL_EXT_device_drm_render_node")
                               ? eglQueryDeviceStringEXT(handles[i], EGL_DRM_RENDER_NODE_FILE_EXT)
                               : nullptr;
        // A null node string becomes "", which means the device has no render node.
        devices.push_back({handles[i], hasExtension(extensions, "EGL_MESA_device_software"), node ? node : ""});
    }
    return devices;
}

std::string deviceName(const std::vector<Device>& devices, int index) {
    const Device& device = devices[index];
    // E.g. device 1 with node /dev/dri/renderD128 gives "EGL device 1 (/dev/dri/renderD128)"; a
    // non-software device without a node gives "(GPU)".
    const std::string kind = device.software ? "software" : device.renderNode.empty() ? "GPU" : device.renderNode;
    return "EGL device " + std::to_string(index) + " (" + kind + ")";
}

Candidate deviceCandidate(const std::vector<Device>& devices, int index) {
    return {deviceName(devices, index), EGL_PLATFORM_DEVICE_EXT, devices[index].handle, false};
}

Candidate surfacelessCandidate(bool software) {
    return {software ? "EGL surfaceless (software)" : "EGL surfaceless", EGL_PLATFORM_SURFACELESS_MESA,
            EGL_DEFAULT_DISPLAY, software};
}

// What to try, in order: for auto the GPUs (those with a render node first),
// then the software devices, then the surfaceless platform; for software
// only what cannot reach a GPU.
std::vector<Candidate> candidatesFor(const cli::GpuChoice& choice, const std::vector<Device>& devices) {
    std::vector<Candidate> candidates;
    const int count = int(devices.size());
    // An explicit index yields that device alone, with no fallback, and an empty list when it is
    // past the end.
    if (choice.kind == cli::GpuChoice::kDevice) {
        if (choice.device < count) candidates.push_back(deviceCandidate(devices, choice.device));
        return candidates;
    }
    // The first pass (withNode true) takes GPUs with a render node, the second those without. E.g.
    // device 0 is software, device 1 is a GPU with a node and device 2 is a GPU without one: the
    // order is 1, 2, 0, then surfaceless.
    if (choice.kind == cli::GpuChoice::kAuto)
        for (bool withNode : {true, false})
            for (int i = 0; i < count; ++i)
                if (!devices[i].software && devices[i].renderNode.empty() != withNode)
                    candidates.push_back(deviceCandidate(devices, i));
    // The software devices follow for auto and software alike; only auto adds GPUs.
    for (int i = 0; i < count; ++i)
        if (devices[i].software) candidates.push_back(deviceCandidate(devices, i));
    if (clientHas("EGL_MESA_platform_surfaceless"))
        candidates.push_back(surfacelessCandidate(choice.kind == cli::GpuChoice::kSoftware));
    return candidates;
}

// Does nothing when no display is open. Otherwise it unbinds the current context before destroying
// it, then terminates the display.
void release() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
}

// The config to make the context with: none where the display allows that,
// as nothing is drawn to a surface of its own.
bool chooseConfig(EGLDisplay on, EGLConfig* config) {
    *config = EGL_NO_CONFIG_KHR;
    // With EGL_KHR_no_config_context the context uses EGL_NO_CONFIG_KHR; otherwise it uses the
    // first config that can render desktop OpenGL.
    if (hasExtension(eglQueryString(on, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) return true;
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint found = 0;
    return eglChooseConfig(on, wanted, config, 1, &found) && found > 0;
}

// A compatibility context of the highest version the driver offers, made
// current with no surface; false with the reason.
bool makeContext(const Candidate& candidate, std::string* why) {
    // Set before the display is got and initialised, which is when Mesa picks its driver.
    if (candidate.forceSoftware) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    display = eglGetPlatformDisplayEXT(candidate.platform, candidate.nativeDisplay, nullptr);
    // A display that fails to initialise is forgotten without eglTerminate.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        display = EGL_NO_DISPLAY;
        *why = "no display";
        return false;
    }
    // The context is made current with no surface, so the display must offer surfaceless contexts.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        *why = "no surfaceless contexts";
    } else if (!eglBindAPI(EGL_OPENGL_API)) {
        *why = "no desktop OpenGL";
    } else {
        // Only the profile is requested, with no version.
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
        EGLConfig config;
        // When no config is found, context stays EGL_NO_CONTEXT and the failure reads as no
        // compatibility-profile context.
        if (chooseConfig(display, &config)) context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT)
            *why = "no compatibility-profile context";
        else if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
            *why = "the context cannot be made current";
        else
            return true;
    }
    // Every failure after the display was initialised ends here, so the display is terminated
    // again.
    release();
    return false;
}

// "found 0: llvmpipe (software), 1: ..." with each device's GL renderer,
// which only a context on it can tell.
std::string devicesFound(const std::vector<Device>& devices) {
    if (devices.empty()) return "found no EGL device";
    std::string text = "found";
    for (int i = 0; i < int(devices.size()); ++i) {
        std::string renderer = "unusable", why;
        // Each device is opened and released in turn just to read its renderer, reusing the file's
        // display and context.
        if (makeContext(deviceCandidate(devices, i), &why)) {
            renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            // The renderer is cut at its first " (", e.g. "llvmpipe (LLVM ...)" becomes
            // "llvmpipe".
            renderer = renderer.substr(0, renderer.find(" ("));
            release();
        }
        const Device& device = devices[i];
        // E.g. "found 0: llvmpipe (software), 1: unusable (/dev/dri/renderD128)".
        text += (i ? ", " : " ") + std::to_string(i) + ": " + renderer + " (" +
                (device.software ? "software" : device.renderNode) + ")";
    }
    return text;
}

}  // namespace

OffscreenResult openOffscreenContext(cli::GpuChoice choice, std::string* detail) {
    // The environment is read only when no choice was given, and an empty VELTRANO_GPU counts as
    // unset.
    if (!choice.given)
        if (const char* fromEnvironment = std::getenv("VELTRANO_GPU"); fromEnvironment && *fromEnvironment) {
            std::string reason;
            if (!cli::parseGpuChoice(fromEnvironment, &choice, &reason)) {
                *detail = "VELTRANO_GPU: " + reason;
                return OffscreenResult::BadChoice;
            }
        }
    const std::vector<Device> devices = listDevices();
    // An index past the list is rejected before any attempt, and the detail names every device
    // found.
    if (choice.kind == cli::GpuChoice::kDevice && choice.device >= int(devices.size())) {
        *detail = "device " + std::to_string(choice.device) + " does not exist; " + devicesFound(devices);
        return OffscreenResult::BadChoice;
    }
    std::string tried;
    for (const Candidate& candidate : candidatesFor(choice, devices)) {
        std::string why;
        if (makeContext(candidate, &why)) {
            deviceUsed = candidate.name;
            return OffscreenResult::Ok;
        }
        // Collects "name: why" for each failed candidate, joined by "; ".
        tried += (tried.empty() ? "" : "; ") + candidate.name + ": " + why;
    }
    *detail = "no off-screen GL context (" + (tried.empty() ? std::string("EGL offers no device and no surfaceless platform") : "tried " + tried) + ")";
    return OffscreenResult::NoContext;
}

void closeOffscreenContext() {
    release();
    deviceUsed.clear();
}

bool offscreenContextOpen() { return context != EGL_NO_CONTEXT; }

std::string contextDescription() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const std::string name = renderer ? reinterpret_cast<const char*>(renderer) : "no GL renderer";
    // With no off-screen context open, the current GL context is taken to belong to the SDL
    // window.
    if (offscreenContextOpen()) return name + ", " + deviceUsed;
    return name + ", SDL " + windowVideoDriver() + " window";
}

}  // namespace platform
