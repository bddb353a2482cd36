// FrameBuffer: one off-screen render target (EXT_framebuffer_object) with
// optional depth and stencil renderbuffers chosen by flag bits, and a colour
// texture its owner creates and attaches. The show's one target is
// `renderTarget` (512 x 512, 32-bit depth) with its colour texture
// `renderTexture`, made by the start-up; other off-screen targets (the
// capture's, the show's at a chosen size) are window-like framebuffers. Depends on GL (libepoxy)
// and the frame target (unbinding returns to it).
#pragma once
#include <epoxy/gl.h>

class FrameBuffer {
public:
    // Flag bits; within each group the lowest set bit wins.
    enum : int {
        kDepth16 = 1, kDepth24 = 2, kDepth32 = 4,
        kStencil1 = 16, kStencil4 = 32, kStencil8 = 64, kStencil16 = 128,
    };

    FrameBuffer(int width, int height, int flags) : flags_(flags), width_(width), height_(height) {}
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    bool create();
    GLuint createColorTexture(GLenum format, GLint internalFormat);
    bool attachColorTexture(GLenum target, GLuint texture, int attachmentIndex);
    bool attachDepthTexture(GLenum target, GLuint texture);
    bool bind();
    bool unbind();
    bool isComplete();

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint depthBuffer() const { return depthBuffer_; }
    GLuint stencilBuffer() const { return stencilBuffer_; }

    // The renderbuffer formats the flags ask for, 0 for none.
    static GLenum depthFormat(int flags);
    static GLenum stencilFormat(int flags);

private:
    int flags_;
    int width_, height_;
    GLuint framebuffer_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint stencilBuffer_ = 0;
};

// Makes a `width` x `height` renderbuffer of `format` (with `samples` per
// pixel when above 0), attaches it to the bound framebuffer at `attachment`
// and returns its name.
GLuint attachNewRenderbuffer(GLenum format, GLenum attachment, int width, int height, int samples = 0);

// A framebuffer with the buffers of the show's window (colour RGBA 8, depth
// 24 with stencil 8) at any size: where a capture, or the show drawing at a
// chosen size, draws its frames.
struct WindowLikeFramebuffer {
    GLuint framebuffer = 0, colour = 0, depthStencil = 0;

    // Makes it, `samples` per pixel (0 for one), and leaves it bound; false
    // (with nothing made and the frame's target bound) when GL cannot.
    bool create(int width, int height, int samples);
    void destroy();
};

extern FrameBuffer renderTarget;
extern GLuint renderTexture;
