// The soldiers field: a column of 448 walking soldiers on grass in blue
// exponential fog, power plants and supply depots at the sides, helicopters
// over the later shots, a dark sky dome and one credits caption per shot.
// Fourteen seconds cut into eight 1750 ms shots, each with its own slowly
// sinking camera and black fades at both ends. Depends on the camera, the
// texture bank, the mesh bank and its draws, the walk-cycle display lists of
// the start-up, the shader library, the solid shapes, the sprite drawer,
// the screen fader and gldraw's vertex arrays.
#include <epoxy/gl.h>

#include <cmath>
#include <iterator>

#include "assets/texture_bank.h"
#include "draw2d/screen_fader.h"
#include "draw2d/sprite_drawer.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "meshes/mesh_bank.h"
#include "scenes/glut_shapes.h"
#include "scenes/scenes.h"
#include "shaderlib/shader_library.h"

namespace {

constexpr int kShots = 8;
constexpr int64_t kShotMs = 1750;
constexpr int32_t kFadeMs = 375;
constexpr int kWalkPoses = 50;  // display lists 1 ... 50, 100 ms of the cycle apart

struct Meshes {
    int soldier, plant, depot, flyer;
};

struct EyeRow {
    float x, xPerMs, y, yPerMs;
};

// Every shot looks at the origin from z = 3; the eye sinks as the shot runs.
constexpr EyeRow kEyes[] = {
    {1, 0, 1, -0.0002f},   {-1, 0, 1.5f, -0.00025f}, {0, 0, 2, -0.0002f},      {1, 0, 2, -0.0002f},
    {-0.5f, 0, 1, -0.0002f}, {0.5f, 0, 2, -0.0002f},  {1, 0, 1, -0.0002f}, {-1, 0.001f, 1.5f, -0.0002f},
};
static_assert(std::size(kEyes) == kShots);

void placeCamera(int shot, float t) {
    const EyeRow& eye = kEyes[shot];
    camera.perspective(0);
    camera.lookAt(eye.x + eye.xPerMs * t, eye.y + eye.yPerMs * t, 3, 0, 0, 0, 0, 1, 0);
}

void enableFog() {
    const GLfloat colour[] = {0, 0, 0.2f, 0.3f};
    glEnable(GL_FOG);
    glFogfv(GL_FOG_COLOR, colour);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.25f);
}

// Walk-cycle pose of the soldier in row i, column j: one pose per 20 ms,
// phase by position (floored remainder).
int poseList(int i, int j, int64_t t) {
    const int64_t k = (int64_t(i) * j + t / 20 + i + 100) % kWalkPoses;
    return int(k < 0 ? k + kWalkPoses : k) + 1;
}

void drawSoldiers(int64_t t) {
    for (int i = -7; i <= 6; ++i)
        for (int j = -20; j <= 11; ++j) {
            glPushMatrix();
            glTranslatef(0.2f * i - 0.1f, 0, 0.2f * j + 0.0005f * t);
            glEnable(GL_TEXTURE_2D);
            glCallList(poseList(i, j, t));
            glPopMatrix();
        }
}

void drawSideMeshes(const Meshes& m) {
    struct Placement {
        int mesh;
        float x, y, z;
    };
    const Placement placements[] = {
        {m.plant, -2.5f, 0.5f, -1.5f}, {m.depot, 1.7f, 0, -1.5f}, {m.plant, 2, 0.5f, 0},
        {m.depot, -2.5f, 0, 0},        {m.plant, 2, 0.5f, -3.5f}, {m.depot, -2.5f, 0, -3.5f},
    };
    for (const Placement& p : placements) meshBank.drawArrays(p.mesh, p.x, p.y, p.z, 0, 180, 0, 0.5f);
}

// Helicopters from the third shot on; the rotor blend cycles every 175 ms.
void drawFlyers(int flyer, int shot, float t) {
    struct Flight {
        float x, z, rotY;
    };
    const float w = std::fmod(t, 175.0f) / 175;
    const float ahead = 0.002f * t;
    auto fly = [&](const Flight& f) {
        meshBank.drawMorph(flyer, flyer + 1, f.x, 0.7f, f.z, 0, f.rotY, 0, 2.5f, w);
    };
    if (shot == 2 || shot == 3) {
        fly({0, ahead - 3, 180});
    } else if (shot == 4 || shot == 5 || shot == 7) {
        for (const Flight& f : {Flight{1, ahead - 4, 180}, Flight{0, ahead - 3, 180}, Flight{-1, ahead - 4, 180}})
            fly(f);
    } else if (shot == 6) {
        for (const Flight& f : {Flight{ahead - 3, 0, 270}, Flight{ahead - 2, -1, 270}, Flight{ahead - 3, -2, 270}})
            fly(f);
    }
}

// One quad at the soldiers' feet, the texture repeated 12 times each way.
void drawGrass() {
    textureBank.bind(textureBank.find("GRASS.BWL"));
    vertexArrays::begin(GL_QUADS);
    vertexArrays::texCoord(0, 0);
    vertexArrays::vertex(-6, -0.17f, -6);
    vertexArrays::texCoord(0, 12);
    vertexArrays::vertex(-6, -0.17f, 6);
    vertexArrays::texCoord(12, 12);
    vertexArrays::vertex(6, -0.17f, 6);
    vertexArrays::texCoord(12, 0);
    vertexArrays::vertex(6, -0.17f, -6);
    vertexArrays::end();
}

// A dark dome seen from inside through a 135 degree lens, drawn behind
// everything without writing depth. "CLOUDS.BMP" is not in the pack, so the
// bind selects texture 0 and the dome shows its flat colour.
void drawSky() {
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    camera.setFarPlane(30);
    camera.perspective(90);
    camera.lookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
    textureBank.bind(textureBank.find("CLOUDS.BMP"));
    shaderLibrary.find("shaders/clouds2");  // looked up, never made current
    glTranslatef(0, 0, -3);
    glColor3ub(32, 32, 64);
    glScalef(1, -1, 1);
    drawSolidSphere(35, 35, 35);
    glScalef(1, -1, 1);
    glColor3ub(255, 255, 255);
    glTranslatef(0, 0, 3);
    camera.setFarPlane(10);
    shaderLibrary.useFixed();
    glPopMatrix();
    glDepthMask(GL_TRUE);
}

void drawCaption(int shot) {
    camera.ortho2D();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    spriteDrawer.draw(250, 268, 0, 0, 300, 64, textureBank.find("CREDITS1.BMP") + shot);
    glDisable(GL_BLEND);
}

}  // namespace

void drawSoldiersField(int64_t localTime) {
    // The shot tables have eight rows; a time outside the scene draws nothing.
    if (localTime < 0 || localTime >= kShots * kShotMs) return;
    const int shot = int(localTime / kShotMs);
    const int64_t t = localTime % kShotMs;
    const float tf = float(t);

    glPushMatrix();
    const Meshes meshes{meshBank.find("SOLDIER0"), meshBank.find("PPLANT"), meshBank.find("SUPPLYC"),
                        meshBank.find("VERT1")};
    glDepthFunc(GL_LEQUAL);
    enableFog();
    placeCamera(shot, tf);

    glColor3ub(255, 255, 255);
    glEnable(GL_DEPTH_TEST);
    textureBank.bind(textureBank.find("PEH.BMP"));
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    drawSoldiers(t);
    drawSideMeshes(meshes);
    drawFlyers(meshes.flyer, shot, tf);
    glDisable(GL_CULL_FACE);
    drawGrass();
    drawSky();
    glPopMatrix();
    glColor3ub(255, 255, 255);

    drawCaption(shot);
    screenFader.fadeFromBlack(int32_t(t), kFadeMs);
    screenFader.fadeToBlack(int32_t(t - (kShotMs - kFadeMs)), kFadeMs);
}
