// The two blob scenes, which share the blob programs, the caustics
// animation and the organic "8.BWL" map.
//
// Hedgehog: seen from straight above, the spiky "HEDGEHOG" mesh, swaying
// under "shaders/byaka", spins over a large sphere of cave rock modulated by
// the caustics (fixed pipeline, two units). Both rotations follow the whole
// DemoTime, so each of the scene's windows finds them at other angles.
//
// Blobs: four spheres orbit the origin inside a large enclosing sphere; each
// is shaded by "shaders/blobs" as a metaball with the other three, so blobs
// stretch towards one another and close ones meet in necks, and the
// enclosure ("shaders/blobs2") glows where they come near. Everything
// follows animTime alone, so the schedule can cut to any stretch of the
// animation; the caption runs on its own time.
//
// Depends on the camera, the GL window's frame time, the texture bank and
// its binding, the mesh bank, the shader library, the caustics frames and
// the caption strips.
#include <epoxy/gl.h>

#include <cmath>

#include "assets/texture_bank.h"
#include "frame/frame_state.h"
#include "math/camera.h"
#include "meshes/mesh_bank.h"
#include "scenes/caustics_frames.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"
#include "shaderlib/shader_library.h"

namespace {

constexpr float kSphereFarPlane = 20;

// Index of the mesh named meshName, its first texture range now showing
// textureName.
int retexturedMesh(const char* meshName, const char* textureName) {
    const int mesh = meshBank.find(meshName);
    meshBank.setRangeTexture(mesh, 1, textureBank.find(textureName));
    return mesh;
}

// Shader uniforms naming the organic map on unit 0 and the caustics on unit 1.
void pointSamplersAtUnits(int program) {
    shaderLibrary.setUniform1i(program, "textureMap", 0);
    shaderLibrary.setUniform1i(program, "textureMap2", 1);
}

// Cave rock under caustics, radius about 10 around the origin. The second
// bind finds the caustics frame already cached and only enables unit 0 with
// GL_MODULATE; the mesh binds its rock texture there.
void drawCausticSphere(int caustics, float demoTime) {
    textureBank.bindOnUnit(1, GL_MODULATE, caustics);
    textureBank.bindOnUnit(0, GL_MODULATE, caustics);
    const int sphere = retexturedMesh("SPHERE2", "GROT.BWL");
    meshBank.drawMultiUnit(sphere, 0, 0, 0, 0, demoTime * 0.01f, demoTime * 0.01f, 10);
}

// The sphere's floor lies 14.5 units below the eye, beyond the default far
// plane of 10 that the camera may still carry from an earlier scene: the
// projection takes a far plane of 20 of its own, and the camera keeps the
// plane it had for the scenes after this one.
void projectWholeSphere() {
    const float sharedFarPlane = camera.farPlane();
    camera.setFarPlane(kSphereFarPlane);
    camera.perspective(0);
    camera.setFarPlane(sharedFarPlane);
}

void drawSwayingHedgehog(int64_t localTime, float demoTime) {
    const int program = shaderLibrary.find("shaders/byaka");
    shaderLibrary.use(program);
    shaderLibrary.setUniform1f(program, "time", float(localTime) * 0.0001f);
    pointSamplersAtUnits(program);
    glEnable(GL_DEPTH_TEST);
    const int hedgehog = retexturedMesh("HEDGEHOG", "8.BWL");
    meshBank.drawMultiUnit(hedgehog, 0, 0, 0, 0, demoTime * 0.03f, demoTime * 0.02f, 2.1f);
    glDisable(GL_DEPTH_TEST);
    shaderLibrary.useFixed();
}

// One blob's orbit: three angular speeds and phases (radians) and a radius.
struct BlobOrbit {
    float speedA, speedB, speedC;
    float phaseA, phaseB, phaseC;
    float radius;
};

constexpr BlobOrbit kBlobOrbits[4] = {
    {0.003f, 0.002f, 0.0025f, 30, 20, 10, 1.1f},
    {0.004f, 0.003f, 0.0045f, 40, 80, 60, 1.5f},
    {0.006f, 0.004f, 0.0025f, 30, 120, 50, 1.2f},
    {0.003f, 0.005f, 0.0015f, 320, 120, 130, 1.4f},
};

Vec4 blobCentre(const BlobOrbit& orbit, double animTime) {
    const double u = animTime * orbit.speedA * 0.2 + orbit.phaseA;
    const double v = animTime * orbit.speedB * 0.2 + orbit.phaseB;
    const double w = animTime * orbit.speedC * 0.2 + orbit.phaseC;
    const double r = orbit.radius * std::cos(w);
    return Vec4(float(r * std::cos(u)), float(r * std::sin(u)), float(r * std::cos(v)), 1);
}

// The camera swings around the origin at about 1.2 units, turned a little
// about its own axes, with a 135-degree field of view.
void placeBlobCamera(double animTime) {
    camera.perspective(90);
    camera.lookAt(float(1.2 * std::cos(animTime / 4000)), float(1.2 * std::cos(animTime / 3000)),
                  float(1.2 * std::sin(animTime / 3000)), 0, 0, 0, 0, 1, 0);
    camera.roll(float(10 * std::cos(animTime / 3000)));
    camera.pitch(float(10 * std::sin(animTime / 4000)));
    camera.yaw(float(10 * std::cos(animTime / 3500)));
}

// The caustics frame on unit 1 for the programs; unit 0 is left active.
void bindCausticsOnUnit1(int caustics) {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    textureBank.bind(caustics);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
}

void setOtherCentres(int program, const Vec4& first, const Vec4& second, const Vec4& third) {
    shaderLibrary.setUniform4f(program, "pos1", first);
    shaderLibrary.setUniform4f(program, "pos2", second);
    shaderLibrary.setUniform4f(program, "pos3", third);
}

void drawEnclosure(int sphere, const Vec4 (&centres)[4]) {
    const int program = shaderLibrary.find("shaders/blobs2");
    shaderLibrary.use(program);
    pointSamplersAtUnits(program);
    setOtherCentres(program, centres[1], centres[2], centres[3]);
    meshBank.draw(sphere, 0, 0, 0, 0, 0, 0, 5);
}

// Each blob sees the other three; blob i's own slot takes centre 0 (for
// blob 0 nothing is swapped). The program also gets the blob's own centre:
// it measures the pull of the others from there, and the modelview matrix
// it has mixes that centre with the camera's view.
void drawBlobs(int sphere, const Vec4 (&centres)[4]) {
    const int program = shaderLibrary.find("shaders/blobs");
    shaderLibrary.use(program);
    pointSamplersAtUnits(program);
    for (int i = 0; i < 4; ++i) {
        Vec4 others[4] = {centres[0], centres[1], centres[2], centres[3]};
        others[i] = centres[0];
        setOtherCentres(program, others[1], others[2], others[3]);
        shaderLibrary.setUniform4f(program, "centre", centres[i]);
        meshBank.draw(sphere, centres[i].x, centres[i].y, centres[i].z, 0, 0, 0, 1.5f);
    }
}

}  // namespace

void drawHedgehogScene(int64_t localTime) {
    const float demoTime = float(frameState.frameTime);
    textureBank.dropUnits1And2();
    glPushMatrix();
    projectWholeSphere();
    camera.lookAt(0, 4.5f, 0, 0, 0, 0, 1, 0, 0);
    glColor3ub(255, 255, 255);
    drawCausticSphere(causticsFrame(localTime), demoTime);

    camera.lookAt(0, 2.5f, 0, 0, 0, 0, 1, 0, 0);
    glColor3ub(255, 255, 255);
    drawSwayingHedgehog(localTime, demoTime);

    textureBank.dropUnits1And2();
    glColor3ub(255, 255, 255);
    glPopMatrix();
    drawScrollingStrips(localTime, "T_HEDGE.BMP", 3);
}

void drawBlobsScene(int64_t animTime, int64_t captionTime) {
    const double a = double(animTime);
    glPushMatrix();
    placeBlobCamera(a);
    Vec4 centres[4];
    for (int i = 0; i < 4; ++i) centres[i] = blobCentre(kBlobOrbits[i], a);

    bindCausticsOnUnit1(causticsFrame(animTime));
    const int sphere = retexturedMesh("SPHERE", "8.BWL");
    drawEnclosure(sphere, centres);
    drawBlobs(sphere, centres);

    shaderLibrary.useFixed();
    glPopMatrix();
    textureBank.dropUnit1();
    drawScrollingStrips(captionTime, "T_BLOBS.BMP", 2);
}
