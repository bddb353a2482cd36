// Texture binding in a real GL context: the per-frame cache, blending for
// alpha textures, overlay sequences on two units chosen by DemoTime, and the
// unit helpers.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "assets/test_pack.h"
#include "assets/texture_bank.h"
#include "frame/frame_state.h"
#include "support/gl_test_context.h"
#include "timeline/gl_window.h"

namespace {

using test::PackEntrySpec;
using test::plainEntry;

// Makes the unit active before reading its 2D binding, so the unit stays active afterwards. Tests
// that check activeUnit() must allow for this side effect.
GLint boundOnUnit(int unit) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// Turns the active-unit enum back into a zero-based index, so GL_TEXTURE1_ARB gives 1.
GLint activeUnit() {
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    return unit - GL_TEXTURE0_ARB;
}

// Like boundOnUnit, this leaves the queried unit active.
bool texturingOn(int unit) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    return glIsEnabled(GL_TEXTURE_2D);
}

GLint envMode(int unit) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

// Indices: 0 PLAIN, 1 OTHER, 2 SEQ (four frames, 100 ms), 3 ALPHA, 4-7 the frames.
class TextureBindingTest : public test::GlTest {
protected:
    // Builds an eight-entry pack in memory, loads it and links the sequence frames. It then
    // switches blending, multitexture and units 1 and 2 off and forgets the cached binding, so
    // every test starts with a real bind. The loading-picture hook is saved and cleared before
    // reset and load, and TearDown puts it back.
    void SetUp() override {
        test::GlTest::SetUp();
        PackEntrySpec seq = plainEntry("SEQ.BMP", 4, 4, {1, 1, 1});
        seq.frameNames = {"F0.BMP", "F1.BMP", "F2.BMP", "F3.BMP"};
        seq.framePeriodMs = 100;
        PackEntrySpec alpha = plainEntry("ALPHA.BMP", 4, 4, {1, 1, 1});
        alpha.constantAlpha = 1, alpha.alphaValue = 255;
        pack_ = test::buildPack({plainEntry("PLAIN.BMP", 4, 4, {1, 1, 1}), plainEntry("OTHER.BMP", 4, 4, {1, 1, 1}), seq,
                                 alpha, plainEntry("F0.BMP", 4, 4, {1, 1, 1}), plainEntry("F1.BMP", 4, 4, {1, 1, 1}),
                                 plainEntry("F2.BMP", 4, 4, {1, 1, 1}), plainEntry("F3.BMP", 4, 4, {1, 1, 1})});
        savedHook_ = textureBank.loadingPictureReady;
        textureBank.loadingPictureReady = nullptr;
        textureBank.reset();
        textureBank.loadPackBytes(pack_.data(), pack_.size());
        // Links SEQ's four frame names to entries 4 to 7; the last test checks that mapping
        // through frameTexture.
        textureBank.resolveSequences();
        frameState.blending = 0;
        frameState.multitexture = 0;
        glDisable(GL_BLEND);
        textureBank.dropUnits1And2();
        textureBank.invalidateBinding();
    }
    // releaseLayers runs first so a test's overlay state is undone. frameTime goes back to 0
    // because the sequence test changes it.
    void TearDown() override {
        textureBank.releaseLayers();
        textureBank.invalidateBinding();
        textureBank.loadingPictureReady = savedHook_;
        frameState.frameTime = 0;
    }

private:
    std::vector<uint8_t> pack_;
    void (*savedHook_)() = nullptr;
};

// The expected GL names here and below are 2000 plus the entry index: PLAIN is 2000, OTHER 2001,
// SEQ 2002 and the frames 2004 to 2007.
TEST_F(TextureBindingTest, ASecondBindInTheSameFrameDoesNothing) {
    textureBank.bind(0);
    EXPECT_EQ(boundOnUnit(0), 2000);
    glBindTexture(GL_TEXTURE_2D, 2001);  // bound elsewhere in between
    textureBank.bind(0);
    EXPECT_EQ(boundOnUnit(0), 2001) << "the cache compares the index only";

    // beginFrame clears the cached index, so the same bind(0) reaches GL again and replaces 2001.
    glWindow.beginFrame();
    textureBank.bind(0);
    EXPECT_EQ(boundOnUnit(0), 2000) << "a new frame forgets the cached binding";
    glWindow.endFrame();
}

TEST_F(TextureBindingTest, BindingMinusOneBindsTextureZero) {
    textureBank.bind(0);
    // Index -1 means no texture: GL gets name 0, and width(-1) reports 0.
    textureBank.bind(-1);
    EXPECT_EQ(boundOnUnit(0), 0);
    EXPECT_EQ(textureBank.width(-1), 0);

    // Also as the first bind of a frame, when nothing is cached.
    glBindTexture(GL_TEXTURE_2D, 2001);
    // With the cache cleared, -1 must still reach GL and replace 2001 with 0.
    textureBank.invalidateBinding();
    textureBank.bind(-1);
    EXPECT_EQ(boundOnUnit(0), 0);
}

TEST_F(TextureBindingTest, AlphaTexturesSwitchBlendingOnUntilTheNextBind) {
    textureBank.bind(3);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "constantAlpha 1 blends even at alpha 255";
    EXPECT_EQ(frameState.blending, 1);
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    textureBank.bind(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(frameState.blending, 0);

    textureBank.bind(3);
    // releaseLayers switches GL_BLEND off directly but leaves frameState.blending at 1.
    textureBank.releaseLayers();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(frameState.blending, 1) << "the next bind clears the flag";
}

TEST_F(TextureBindingTest, SequenceFramesFollowDemoTime) {
    // The frame is (time / 100) % 4. So 399 gives 3, 400 gives 0 again, and 1250 gives 12 % 4 = 0.
    // Since C++ remainder truncates, -100 gives -1, and unit 1 is then expected to hold name 0.
    const struct {
        int64_t time;
        int frame;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {300, 3}, {399, 3}, {400, 0}, {1250, 0},
                 {-100, -1}};  // before the clock starts: the truncating remainder is -1, no frame
    for (const auto& c : cases) {
        frameState.frameTime = c.time;
        // Without clearing the cache, every pass after the first would be skipped as a repeat of
        // index 2 and the frame would never change.
        textureBank.invalidateBinding();
        textureBank.bind(2);
        EXPECT_EQ(boundOnUnit(0), 2002) << c.time;
        // Frame f is entry 4 + f, so its GL name is 2004 + f.
        EXPECT_EQ(boundOnUnit(1), c.frame < 0 ? 0 : 2004 + c.frame) << c.time;
    }
    EXPECT_EQ(frameState.multitexture, 1);
    EXPECT_EQ(activeUnit(), 1) << "unit 1 stays active";
    EXPECT_EQ(envMode(0), GL_MODULATE);
    EXPECT_EQ(envMode(1), GL_ADD);
}

TEST_F(TextureBindingTest, OrdinaryBindAfterASequenceDropsUnitOne) {
    textureBank.bind(2);
    // A plain bind after a sequence must clear the multitexture flag and turn unit 1 off while
    // unit 0 keeps texturing.
    textureBank.bind(0);
    EXPECT_EQ(frameState.multitexture, 0);
    EXPECT_FALSE(texturingOn(1));
    EXPECT_TRUE(texturingOn(0));
    // The second round clears the cache between binds. It checks that the plain bind ends with
    // unit 0 active and bound to PLAIN, not left on unit 1.
    textureBank.invalidateBinding();
    textureBank.bind(2);
    textureBank.invalidateBinding();
    textureBank.bind(0);
    EXPECT_EQ(activeUnit(), 0);
    EXPECT_EQ(boundOnUnit(0), 2000);
}

TEST_F(TextureBindingTest, ReleaseLayersUndoesTheOverlay) {
    textureBank.bind(2);
    textureBank.releaseLayers();
    EXPECT_EQ(frameState.multitexture, 0);
    EXPECT_FALSE(texturingOn(1));
    EXPECT_TRUE(texturingOn(0));

    // With the flag at 0 no unit changes.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    textureBank.releaseLayers();
    EXPECT_EQ(activeUnit(), 1);
    EXPECT_TRUE(texturingOn(1));
    textureBank.dropUnit1();
}

TEST_F(TextureBindingTest, UnitHelpers) {
    // Looks up OTHER.BMP by name (index 1), so unit 2 gets 2001 with the given env mode and
    // texturing on.
    textureBank.bindOnUnitNamed(2, GL_DECAL, "OTHER.BMP");
    EXPECT_EQ(boundOnUnit(2), 2001);
    EXPECT_EQ(envMode(2), GL_DECAL);
    EXPECT_TRUE(texturingOn(2));
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);

    textureBank.dropUnits1And2();
    EXPECT_FALSE(texturingOn(2));
    EXPECT_FALSE(texturingOn(1));
    EXPECT_TRUE(texturingOn(0));
    // Clears any GL error flag before dropUnits1And2 runs again with both units already off. The
    // second call must still leave unit 0 active.
    glGetError();
    textureBank.dropUnits1And2();
    EXPECT_EQ(activeUnit(), 0);

    // The cache tracks the index alone, not the unit. So after unit 1 gets index 0, asking for
    // index 0 on unit 0 is taken as a repeat.
    textureBank.bindOnUnit(1, GL_ADD, 0);
    EXPECT_EQ(boundOnUnit(1), 2000);
    textureBank.bindOnUnit(0, GL_MODULATE, 0);
    EXPECT_NE(boundOnUnit(0), 2000) << "same index again: the cache leaves unit 0 alone";
    textureBank.dropUnit1();
    EXPECT_EQ(activeUnit(), 0);
    EXPECT_FALSE(texturingOn(1));
}

TEST_F(TextureBindingTest, ResolveSequencesMapsFrameNamesAndOverlayMode) {
    // Frame names resolve to entry indices, F0 to 4 and F3 to 7. Entries without frames give -1.
    EXPECT_EQ(textureBank.frameTexture(2, 0), 4);
    EXPECT_EQ(textureBank.frameTexture(2, 3), 7);
    EXPECT_EQ(textureBank.overlayEnvMode(2), GL_MODULATE) << "overlayMode 0";
    EXPECT_EQ(textureBank.frameTexture(0, 0), -1) << "an ordinary texture has no frames";
}

}  // namespace
