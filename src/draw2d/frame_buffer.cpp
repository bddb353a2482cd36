/*
 * Manages off-screen render targets through EXT_framebuffer_object. A FrameBuffer is built with
 * sizes and flag bits only, and create() then makes its framebuffer and the depth and stencil
 * renderbuffers the flags ask for. Its owner makes a colour texture with createColorTexture() and
 * attaches it, then switches between bind() and unbind(). WindowLikeFramebuffer makes a
 * framebuffer whose colour and packed depth-stencil renderbuffers match the window's buffers.
 * Every path that ends an off-screen pass rebinds the frame's target, not framebuffer 0.
 */
#include "draw2d/frame_buffer.h"

#include "draw2d/frame_target.h"
#include "platform/platform.h"

// Constructing this makes no GL call; create() has to run once a context exists.
FrameBuffer renderTarget(512, 512, FrameBuffer::kDepth32);
GLuint renderTexture = 0;

namespace {

// Returns the format paired with the first flag bit found, scanning from the lowest. For example,
// flags kDepth24 | kDepth32 (6) give GL_DEPTH_COMPONENT24, and flags with no bit of the group give
// 0. A 0 bit can never match, so its paired 0 format is never chosen.
GLenum lowestRequested(int flags, const int (&bits)[4], const GLenum (&formats)[4]) {
    for (int i = 0; i < 4; ++i)
        if (flags & bits[i]) return formats[i];
    return 0;
}

// The six cube-map face enums are consecutive, so one range test covers them all.
bool isTextureTarget(GLenum target) {
    return target == GL_TEXTURE_2D ||
           (target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
}

}  // namespace

GLenum FrameBuffer::depthFormat(int flags) {
    return lowestRequested(flags, {kDepth16, kDepth24, kDepth32, 0},
                           {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32, 0});
}

GLenum FrameBuffer::stencilFormat(int flags) {
    return lowestRequested(flags, {kStencil1, kStencil4, kStencil8, kStencil16},
                           {GL_STENCIL_INDEX1_EXT, GL_STENCIL_INDEX4_EXT, GL_STENCIL_INDEX8_EXT,
                            GL_STENCIL_INDEX16_EXT});
}

// The context may already be gone at process exit; deleting then does nothing.
FrameBuffer::~FrameBuffer() {
    // A null glDeleteFramebuffersEXT means the entry points were never loaded.
    if (!platform::windowOpen() || !glDeleteFramebuffersEXT) return;
    if (stencilBuffer_) glDeleteRenderbuffersEXT(1, &stencilBuffer_);
    if (depthBuffer_) glDeleteRenderbuffersEXT(1, &depthBuffer_);
    if (framebuffer_) glDeleteFramebuffersEXT(1, &framebuffer_);
}

// Leaves the new renderbuffer bound, and the framebuffer it is attached to must already be bound.
GLuint attachNewRenderbuffer(GLenum format, GLenum attachment, int width, int height, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffersEXT(1, &buffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, buffer);
    if (samples > 0)
        glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER_EXT, samples, format, width, height);
    else
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, format, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, buffer);
    return buffer;
}

bool WindowLikeFramebuffer::create(int width, int height, int samples) {
    // Drains errors left by earlier calls, so the check after the attachments sees only the errors
    // of this create.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    colour = attachNewRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0_EXT, width, height, samples);
    depthStencil = attachNewRenderbuffer(GL_DEPTH24_STENCIL8_EXT, GL_DEPTH_ATTACHMENT_EXT, width, height, samples);
    // The single depth-stencil renderbuffer serves as both the depth and the stencil attachment.
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil);
    // Too large a size shows as an error (out of memory) or an incomplete framebuffer.
    const bool made = glGetError() == GL_NO_ERROR &&
                      glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    if (made) return true;
    destroy();
    // After a failure the framebuffer just deleted was bound, so the frame's target is bound
    // again.
    frameTarget::bind();
    return false;
}

void WindowLikeFramebuffer::destroy() {
    if (colour) glDeleteRenderbuffersEXT(1, &colour);
    if (depthStencil) glDeleteRenderbuffersEXT(1, &depthStencil);
    // Each name is reset to 0 afterwards, so a second destroy() deletes nothing.
    if (framebuffer) glDeleteFramebuffersEXT(1, &framebuffer);
    *this = {};
}

bool FrameBuffer::create() {
    // With an empty size no GL object is made, and the call returns false.
    if (width_ <= 0 || height_ <= 0) return false;
    glGenFramebuffersEXT(1, &framebuffer_);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    // For example, the flags kDepth32 | kStencil8 give a GL_DEPTH_COMPONENT32 renderbuffer and a
    // GL_STENCIL_INDEX8_EXT renderbuffer.
    if (const GLenum format = depthFormat(flags_))
        depthBuffer_ = attachNewRenderbuffer(format, GL_DEPTH_ATTACHMENT_EXT, width_, height_);
    if (const GLenum format = stencilFormat(flags_))
        stencilBuffer_ = attachNewRenderbuffer(format, GL_STENCIL_ATTACHMENT_EXT, width_, height_);
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // Unlike WindowLikeFramebuffer::create, this leaves the frame's target bound; the objects stay
    // even when the status is incomplete.
    frameTarget::bind();
    return status == GL_FRAMEBUFFER_COMPLETE_EXT;
}

GLuint FrameBuffer::createColorTexture(GLenum format, GLint internalFormat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null data allocates the texture at the target's size with undefined contents, leaving it
    // bound to GL_TEXTURE_2D and not yet attached.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width_, height_, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

bool FrameBuffer::attachColorTexture(GLenum target, GLuint texture, int attachmentIndex) {
    // The check needs create() to have run, but not this framebuffer to be bound: the attachment
    // goes to whichever framebuffer is currently bound.
    if (!framebuffer_ || !isTextureTarget(target)) return false;
    glBindTexture(target, texture);
    // The attachment index counts up from colour attachment 0, so index 1 gives
    // GL_COLOR_ATTACHMENT1_EXT.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + attachmentIndex, target, texture, 0);
    return true;
}

bool FrameBuffer::attachDepthTexture(GLenum target, GLuint texture) {
    if (!framebuffer_) return false;
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, target, texture, 0);
    return true;
}

bool FrameBuffer::bind() {
    if (!framebuffer_) return false;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    // Reads such as glReadPixels or a blit then take colour attachment 0.
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    return true;
}

bool FrameBuffer::unbind() {
    if (!framebuffer_) return false;
    // Goes back to the frame's target, which may itself be an off-screen framebuffer.
    frameTarget::bind();
    return true;
}

bool FrameBuffer::isComplete() {
    if (!framebuffer_) return false;  // binding 0 would report the window's own buffer
    GLint previous = 0;
    // The current binding is saved, so the check can bind this framebuffer and put the caller's
    // binding back afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    const bool switched = GLuint(previous) != framebuffer_;
    if (switched) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    }
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (switched) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(previous));
    return status == GL_FRAMEBUFFER_COMPLETE_EXT;
}
