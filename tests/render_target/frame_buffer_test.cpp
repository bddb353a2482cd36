/*
 * Checks FrameBuffer against a live GL context. It covers how the static format functions map flag
 * bits to formats, and that every operation fails before create(). It also runs the start-up
 * order: create a colour texture, create the target, bind it and attach the texture, after which a
 * clear drawn into the target is read back from that texture.
 */
#include <epoxy/gl.h>

#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"
#include "support/gl_test_context.h"

namespace {

// The buffer stays bound to the renderbuffer target afterwards; callers here only read the
// returned parameter.
GLint renderbufferParameter(GLuint buffer, GLenum name) {
    GLint value = 0;
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, buffer);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, name, &value);
    return value;
}

class FrameBufferTest : public test::GlTest {};

TEST_F(FrameBufferTest, FlagsChooseTheLowestRequestedFormat) {
    EXPECT_EQ(FrameBuffer::depthFormat(4), GLenum(GL_DEPTH_COMPONENT32));
    EXPECT_EQ(FrameBuffer::depthFormat(3), GLenum(GL_DEPTH_COMPONENT16));
    EXPECT_EQ(FrameBuffer::depthFormat(16), 0u);
    EXPECT_EQ(FrameBuffer::stencilFormat(4), 0u);
    EXPECT_EQ(FrameBuffer::stencilFormat(64 | 128), GLenum(GL_STENCIL_INDEX8_EXT));
}

// The binding query shows that a failed bind leaves the window's framebuffer,
// frameTarget::framebuffer(), current; a zero width also makes create() fail.
TEST_F(FrameBufferTest, OperationsBeforeCreateFailAndKeepTheWindowBound) {
    FrameBuffer target(64, 64, FrameBuffer::kDepth32);
    EXPECT_FALSE(target.bind());
    EXPECT_FALSE(target.unbind());
    EXPECT_FALSE(target.isComplete());
    EXPECT_FALSE(target.attachColorTexture(GL_TEXTURE_2D, 1, 0));
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    EXPECT_EQ(GLuint(binding), frameTarget::framebuffer());
    EXPECT_FALSE(FrameBuffer(0, 16, 0).create());
}

// The start-up's sequence gives a complete target with one 32-bit depth
// buffer; what is drawn into it reaches its colour texture.
TEST_F(FrameBufferTest, StartupSequenceRendersIntoTheColourTexture) {
    FrameBuffer target(512, 512, FrameBuffer::kDepth32);
    const GLuint texture = target.createColorTexture(GL_RGB, GL_RGB8);
    target.create();
    ASSERT_TRUE(target.bind());
    ASSERT_TRUE(target.attachColorTexture(GL_TEXTURE_2D, texture, 0));
    EXPECT_TRUE(target.isComplete());
    EXPECT_NE(target.depthBuffer(), 0u);
    EXPECT_EQ(target.stencilBuffer(), 0u);
    EXPECT_EQ(renderbufferParameter(target.depthBuffer(), GL_RENDERBUFFER_DEPTH_SIZE_EXT), 32);

    glViewport(0, 0, 512, 512);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(target.unbind());
    unsigned char texel[3] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<unsigned char> pixels(512 * 512 * 3);
    // With no row padding, texel (column c, row r) starts at byte 3 * (r * 512 + c), so the centre
    // texel at row 256, column 256 starts at byte 393984.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::copy(pixels.begin() + 3 * (256 * 512 + 256), pixels.begin() + 3 * (256 * 512 + 257), texel);
    EXPECT_EQ(texel[0], 0);
    EXPECT_EQ(texel[1], 255);
    EXPECT_EQ(texel[2], 0);
}

}  // namespace
