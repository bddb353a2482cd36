// The cloud sky with the title: the camera sits inside a large sphere whose
// inner surface the "shaders/clouds" program turns into a drifting,
// sun-lit cloudscape from the 3D noise volume; the "KORVINE.BMP" logo is
// added over it at half brightness. The clouds follow the demo clock, not
// the local time, so the scene's second window continues where the clock
// stands. Depends on the camera, the demo clock, the volume texture bank,
// the shader library, the solid shapes and the sprite drawer.
#include <epoxy/gl.h>

#include "assets/volume_texture_bank.h"
#include "draw2d/sprite_drawer.h"
#include "frame/demo_clock.h"
#include "math/camera.h"
#include "scenes/glut_shapes.h"
#include "scenes/scenes.h"
#include "shaderlib/shader_library.h"

namespace {

void useCloudProgram(float time) {
    const int program = shaderLibrary.find("shaders/clouds");
    shaderLibrary.use(program);
    shaderLibrary.setUniform4f(program, "eyePos", Vec4(0, 0, 0, 1));
    shaderLibrary.setUniform4f(program, "sunPos", Vec4(130, 130, 144, 1));
    shaderLibrary.setUniform1f(program, "time", time);
    shaderLibrary.setUniform1f(program, "cloudDensity", 0.55f);
    shaderLibrary.setUniform1i(program, "noiseMap", 0);
}

// The sphere's centre lies 4 units ahead of the eye and its radius is 10:
// the clouds are its inside, all within the far plane of 30.
void drawSky() {
    glPushMatrix();
    camera.setFarPlane(30);
    camera.perspective(90);
    camera.lookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
    const float time = float(demoClock.now()) * 0.01f;
    volumeTextureBank.bind(volumeTextureBank.load("GFX\\GFX.DAT"));
    useCloudProgram(time);
    glTranslatef(0, 0, -3);
    drawSolidSphere(10, 20, 20);
    glTranslatef(0, 0, 3);
    camera.setFarPlane(10);
    shaderLibrary.useFixed();
    glDisable(GL_TEXTURE_3D);
    glPopMatrix();
}

// Added at grey 128: black leaves the clouds as they are, white brightens
// them by half.
void drawLogo() {
    glPushMatrix();
    camera.ortho2D();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glScalef(1.3f, 1.3f, 1.3f);
    glColor3ub(128, 128, 128);
    spriteDrawer.drawNamed(144, 236, 0, 0, 512, 128, "KORVINE.BMP");
    glDisable(GL_BLEND);
    glPopMatrix();
}

}  // namespace

void drawCloudsScene(int64_t) {
    drawSky();
    drawLogo();
}
