/*
 * Draws each show program once on procedural geometry, with fixed camera, texture and uniform
 * values taken at one moment of its scene. allViews pairs each program name with a draw function.
 * renderView clears the screen, resets the colour, depth and blend state, and runs that draw
 * inside a pushed modelview matrix. It then returns to the fixed pipeline and clears texture units
 * 0 to 2, so no view inherits another's bindings or texture matrices. captureScreen reads the back
 * buffer afterwards. The camera is a shared global: views that change its near or far plane affect
 * whatever draws next unless they set it back.
 */
#include "shader_views.h"

#include <epoxy/gl.h>

#include <cmath>

#include "draw2d/frame_target.h"
#include "frame/frame_state.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "scenes/glut_shapes.h"

namespace shaderviews {
namespace {

constexpr float kPi = 3.14159265f;

// Leaves `unit` as the active texture unit, so later glTexEnvi and texture-matrix calls apply to
// the unit bound last.
void bindOnUnit(int unit, GLenum target, GLuint texture) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glEnable(target);
    glBindTexture(target, texture);
}

// Unit 2 is reset first and unit 0 last, so unit 0 is left active. Each texture matrix is loaded
// with identity, so the water view's rotation does not build up from one render to the next.
void resetTextureUnits() {
    for (int unit = 2; unit >= 0; --unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        for (GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP}) {
            glDisable(target);
            glBindTexture(target, 0);
        }
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    // Unit 0 ends with 2D texturing enabled again, the fixed pipeline's usual state.
    glEnable(GL_TEXTURE_2D);
}

// Every vertex carries its coordinate on units 0-2, as the multi-unit mesh draw sends it.
void emitVertex(float s, float t, float nx, float ny, float nz, float x, float y, float z) {
    for (int unit = 0; unit < 3; ++unit) vertexArrays::multiTexCoord(GL_TEXTURE0_ARB + unit, s, t);
    vertexArrays::normal(nx, ny, nz);
    vertexArrays::vertex(x, y, z);
}

// A textured sphere of radius 1 like the pack's SPHERE meshes.
void drawTexturedSphere() {
    // 32 × 20 = 640 quads. s is doubled at emit time, so the texture wraps twice around the
    // equator.
    constexpr int kSlices = 32, kStacks = 20;
    vertexArrays::begin(GL_QUADS);
    for (int j = 0; j < kStacks; ++j)
        for (int i = 0; i < kSlices; ++i)
            for (auto [di, dj] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
                const float s = float(i + di) / kSlices, t = float(j + dj) / kStacks;
                const float a = 2 * kPi * s, b = kPi * t;
                // t = 0 is the +y pole (b = 0, y = 1) and t = 1 is the −y pole. On a unit sphere
                // the position doubles as the normal.
                const float x = std::sin(b) * std::cos(a), y = std::cos(b), z = std::sin(b) * std::sin(a);
                emitVertex(s * 2, t, x, y, z, x, y, z);
            }
    vertexArrays::end();
}

// A body of radius 0.3 covered with spikes reaching out to 0.5, like HEDGEHOG.
void drawSpikyBall() {
    glPushMatrix();
    glScalef(0.3f, 0.3f, 0.3f);
    drawTexturedSphere();
    glPopMatrix();
    // Spikes are spread over the sphere on a golden-angle spiral. k runs so that y steps evenly
    // from just below 1 to just above −1: k = 0 gives y = 1 − 1/400 = 0.9975.
    constexpr int kSpikes = 400, kSides = 6;
    const float golden = kPi * (3 - std::sqrt(5.0f));
    vertexArrays::begin(GL_TRIANGLES);
    for (int k = 0; k < kSpikes; ++k) {
        const float y = 1 - 2 * (k + 0.5f) / kSpikes, ring = std::sqrt(1 - y * y), a = golden * k;
        const float d[3] = {ring * std::cos(a), y, ring * std::sin(a)};
        // Two directions across the spike.
        float u[3] = {-d[2], 0, d[0]};
        float length = std::hypot(u[0], u[2]);
        // Guards a spike pointing along ±y, where d × y-axis vanishes. With 400 spikes the
        // smallest ring is about 0.07, so this does not trigger at these counts.
        if (length < 1e-3f) u[0] = 1, u[2] = 0, length = 1;
        u[0] /= length, u[2] /= length;
        // v = d × u completes a frame across the spike, and r then sweeps the circle of radius 1
        // in that frame.
        const float v[3] = {d[1] * u[2], d[2] * u[0] - d[0] * u[2], -d[1] * u[0]};
        const float s = a / (2 * kPi), t = (y + 1) / 2;
        for (int side = 0; side < kSides; ++side) {
            for (int corner : {0, 1}) {
                const float c = 2 * kPi * (side + corner) / kSides;
                const float r[3] = {std::cos(c) * u[0] + std::sin(c) * v[0], std::cos(c) * u[1] + std::sin(c) * v[1],
                                    std::cos(c) * u[2] + std::sin(c) * v[2]};
                // Each side is a triangle. Its two base corners lie on a ring of radius 0.028
                // centred 0.29 out along d, just inside the 0.3 body, and its apex is at 0.5.
                emitVertex(s, t, r[0], r[1], r[2], d[0] * 0.29f + r[0] * 0.028f, d[1] * 0.29f + r[1] * 0.028f,
                           d[2] * 0.29f + r[2] * 0.028f);
            }
            // The apex samples 0.1 further along t than the base, so the texture shifts along each
            // spike.
            emitVertex(s, t + 0.1f, d[0], d[1], d[2], d[0] * 0.5f, d[1] * 0.5f, d[2] * 0.5f);
        }
    }
    vertexArrays::end();
}

// Translate, scale, then rotate about x, y, z: the mesh bank's placement.
void placeMesh(float x, float y, float z, float rotX, float rotY, float rotZ, float scale) {
    // GL post-multiplies, so a vertex is rotated about z first, then y, then x, then scaled and
    // translated last.
    glTranslatef(x, y, z);
    glScalef(scale, scale, scale);
    if (rotX != 0) glRotatef(rotX, 1, 0, 0);
    if (rotY != 0) glRotatef(rotY, 0, 1, 0);
    if (rotZ != 0) glRotatef(rotZ, 0, 0, 1);
}

void drawOldFilm(ShaderLibrary& library, int program, const ViewTextures& textures) {
    // Full-screen quad in a 2D projection. Depth testing is off so nothing can hide it, and it is
    // switched back on at the end.
    camera.ortho2D();
    glDisable(GL_DEPTH_TEST);
    library.use(program);
    bindOnUnit(0, GL_TEXTURE_2D, textures.picture);
    bindOnUnit(1, GL_TEXTURE_2D, textures.scratches);
    bindOnUnit(2, GL_TEXTURE_2D, textures.blips);
    library.setUniform1i(program, "mainTex", 0);
    library.setUniform1i(program, "scratchTex", 1);
    library.setUniform1i(program, "blipTex", 2);
    // A fixed scene time of 12.345 s, converted from milliseconds.
    library.setUniform1f(program, "time", 12345 * 0.001f);
    glColor3ub(255, 255, 255);
    vertexArrays::begin(GL_QUADS);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float coords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int unit = 0; unit < 3; ++unit)
            vertexArrays::multiTexCoord(GL_TEXTURE0_ARB + unit, coords[i][0], coords[i][1]);
        vertexArrays::vertex(corners[i][0], corners[i][1]);
    }
    vertexArrays::end();
    glEnable(GL_DEPTH_TEST);
}

void drawClouds(ShaderLibrary& library, int program, const ViewTextures& textures) {
    // The eye is at z = 1 and the radius-10 sphere is centred at z = −3, 4 units away. The eye is
    // inside the sphere, and its far wall is 14 away, past the usual far plane of 10, hence 30.
    camera.setFarPlane(30);
    camera.perspective(90);
    camera.lookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
    bindOnUnit(0, GL_TEXTURE_3D, textures.noise);
    library.use(program);
    library.setUniform4f(program, "eyePos", Vec4(0, 0, 0, 1));
    library.setUniform4f(program, "sunPos", Vec4(130, 130, 144, 1));
    library.setUniform1f(program, "time", 45000 * 0.01f);
    library.setUniform1f(program, "cloudDensity", 0.55f);
    library.setUniform1i(program, "noiseMap", 0);
    glTranslatef(0, 0, -3);
    drawSolidSphere(10, 20, 20);
    // Puts the far plane back to 10 so later views do not inherit 30.
    camera.setFarPlane(10);
}

// The underwater scene's orbiting camera at local time t.
void underwaterCamera(float t) {
    camera.setFarPlane(20);
    camera.setNearPlane(0.1f);
    camera.perspective(0);
    // At t = 3000 the eye is at roughly (−1.60, 1.79, 2.24), always looking at the origin.
    camera.lookAt(std::cos(t / 1200) * (3 + std::cos(t / 950)), std::sin(t / 1200) * (3 + std::sin(t / 950)),
                  3 + std::sin(t / 750), 0, 0, 0, 0, 1, 0);
}

void drawWaterSurface(ShaderLibrary& library, int program, const ViewTextures& textures) {
    const float t = 3000;
    underwaterCamera(t);
    glMatrixMode(GL_TEXTURE);
    // Rotates the texture matrix of the active unit, which renderView's reset leaves at unit 0,
    // where the cube map is bound below.
    glRotatef(90, 1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    bindOnUnit(1, GL_TEXTURE_3D, textures.noise);
    bindOnUnit(2, GL_TEXTURE_2D, textures.caustics);
    bindOnUnit(0, GL_TEXTURE_CUBE_MAP, textures.sky);
    library.use(program);
    library.setUniform1f(program, "time", t * 0.001f);
    // z = 2·cos(2.5) + 2, about 0.40 at t = 3000.
    library.setUniform4f(program, "eye", Vec4(0, 0, 2 * std::cos(t / 1200) + 2, 1));
    library.setUniform1i(program, "noiseMap", 1);
    library.setUniform1i(program, "envMap", 0);
    library.setUniform1i(program, "waterMap", 2);
    glEnable(GL_BLEND);
    // Additive blending, so the surface brightens what is behind it instead of covering it.
    glBlendFunc(GL_ONE, GL_ONE);
    // An 8 x 8 quad in the plane z = -1 with normal +z, tangent and binormal on units 1 and 2.
    vertexArrays::begin(GL_QUADS);
    vertexArrays::normal(0, 0, 1);
    // Tangent and binormal are set once before the corners, so all four corners share them.
    vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, 1, 0, 0);
    vertexArrays::multiTexCoord(GL_TEXTURE2_ARB, 0, 1, 0);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        // The texture repeats twice across the 8-unit quad.
        vertexArrays::texCoord(2 * c[0], 2 * c[1]);
        vertexArrays::vertex(-4 + 8 * c[0], -4 + 8 * c[1], -1);
    }
    vertexArrays::end();
    glDisable(GL_BLEND);
}

void drawBumpTunnel(ShaderLibrary& library, int program, const ViewTextures& textures) {
    // q = 750 gives a light at about (−2.19, 1.37, −1.55); the uniform negates y.
    const int64_t localTime = 3000, q = localTime / 4;
    const float lightX = std::cos(q / 600.0f) - 2.5f, lightY = 0.5f * std::sin(q / 900.0f) + 1,
                lightZ = std::sin(q / 400.0f) - 2.5f;
    library.use(program);
    library.setUniform1i(program, "diffuseMap", 0);
    library.setUniform1i(program, "bumpMap", 1);
    library.setUniform4f(program, "eyePos", Vec4(0, 0, 0, 1));
    library.setUniform4f(program, "lightPos", Vec4(lightX, -lightY, lightZ, 1));

    camera.perspective(90);
    camera.lookAt(0, 0, 3.5f, 0, 0.5f, 3.46f, 0, 1, 0);
    camera.pitch(3);
    bindOnUnit(0, GL_TEXTURE_2D, textures.stone);
    // glTexEnvi applies to the active unit. It therefore has to follow each bindOnUnit: unit 0
    // modulates and unit 1 adds.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bindOnUnit(1, GL_TEXTURE_2D, textures.bumps);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    // w = 1.5. The two units scroll in opposite directions along the tunnel.
    const float w = 0.0005f * localTime;
    auto corner = [w](int i, int j) {
        // 64 segments around the tunnel. The radius swings between 0.65 and 0.95 in 8 lobes.
        const float a = 2 * kPi * i / 64, r = 0.8f + 0.15f * std::sin(2 * kPi * i / 8);
        vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, i / 16.0f, w - j / 4.0f);
        vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, i / 16.0f, -j / 4.0f - w);
        // With j from 0 to 40, the tunnel runs from z = −8 to z = 12.
        vertexArrays::vertex(r * std::cos(a), r * std::sin(a), (j - 16) * 0.5f);
    };
    vertexArrays::begin(GL_QUADS);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 40; ++j) corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1);
    vertexArrays::end();
}

void drawLava(ShaderLibrary& library, int program, const ViewTextures& textures) {
    const float localTime = 2000;
    camera.perspective(0);
    camera.lookAt(0, 1, 0, 0, 0.5f, 1, 0, 1, 0);
    camera.roll(10 * std::cos(localTime / 3000));
    camera.pitch(10 * std::sin(localTime / 4000) - 10);
    camera.yaw(10 * std::cos(localTime / 3500));
    bindOnUnit(0, GL_TEXTURE_3D, textures.noise);
    bindOnUnit(1, GL_TEXTURE_2D, textures.fire);
    library.use(program);
    library.setUniform1f(program, "time", 62000 * 0.01f);
    library.setUniform1i(program, "noiseMap", 0);
    library.setUniform1i(program, "fireMap", 1);
    vertexArrays::begin(GL_QUADS);
    const float corners[4][2] = {{-4, -4}, {-4, 4}, {4, 4}, {4, -4}};
    for (const auto& c : corners) {
        // A floor quad at y = −1, 8 × 8 units, whose texture repeats 6 times each way on both
        // units.
        const float s = c[0] > 0 ? 6 : 0, t = c[1] > 0 ? 6 : 0;
        vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, s, t);
        vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, s, t);
        vertexArrays::vertex(c[0], -1, c[1]);
    }
    vertexArrays::end();
}

// The blob scene's camera and its four centres at animation time a.
void blobsCamera(float a, Vec4 centres[4]) {
    camera.perspective(90);
    camera.lookAt(1.2f * std::cos(a / 4000), 1.2f * std::cos(a / 3000), 1.2f * std::sin(a / 3000), 0, 0, 0, 0, 1, 0);
    camera.roll(10 * std::cos(a / 3000));
    camera.pitch(10 * std::sin(a / 4000));
    camera.yaw(10 * std::cos(a / 3500));
    // Each row holds three rates, three phase offsets and a radius for one centre.
    const float table[4][7] = {{0.003f, 0.002f, 0.0025f, 30, 20, 10, 1.1f},
                               {0.004f, 0.003f, 0.0045f, 40, 80, 60, 1.5f},
                               {0.006f, 0.004f, 0.0025f, 30, 120, 50, 1.2f},
                               {0.003f, 0.005f, 0.0015f, 320, 120, 130, 1.4f}};
    for (int i = 0; i < 4; ++i) {
        const float* k = table[i];
        // For centre 0 at a = 2000: u = 31.2, v = 20.8, w = 11. That gives r = 1.1·cos(11) ≈
        // 0.005, so this centre sits almost at the origin.
        const float u = a * k[0] * 0.2f + k[3], v = a * k[1] * 0.2f + k[4], w = a * k[2] * 0.2f + k[5];
        const float r = k[6] * std::cos(w);
        centres[i] = Vec4(r * std::cos(u), r * std::sin(u), r * std::cos(v), 1);
    }
}

void setBlobUniforms(ShaderLibrary& library, int program, const Vec4& a, const Vec4& b, const Vec4& c) {
    library.setUniform1i(program, "textureMap", 0);
    library.setUniform1i(program, "textureMap2", 1);
    library.setUniform4f(program, "pos1", a);
    library.setUniform4f(program, "pos2", b);
    library.setUniform4f(program, "pos3", c);
}

void bindBlobTextures(const ViewTextures& textures) {
    // Unit 1 is bound first so that unit 0 is left active.
    bindOnUnit(1, GL_TEXTURE_2D, textures.caustics);
    bindOnUnit(0, GL_TEXTURE_2D, textures.organic);
}

void drawBlobEnclosure(ShaderLibrary& library, int program, const ViewTextures& textures) {
    Vec4 centres[4];
    blobsCamera(2000, centres);
    bindBlobTextures(textures);
    library.use(program);
    // The enclosing sphere gets centres 1 to 3; centre 0 is never passed.
    setBlobUniforms(library, program, centres[1], centres[2], centres[3]);
    glPushMatrix();
    placeMesh(0, 0, 0, 0, 0, 0, 5);
    drawTexturedSphere();
    glPopMatrix();
}

void drawBlobs(ShaderLibrary& library, int program, const ViewTextures& textures) {
    Vec4 centres[4];
    blobsCamera(2000, centres);
    bindBlobTextures(textures);
    library.use(program);
    // Row i lists the three centres other than i, so each blob is shaded against its three
    // neighbours.
    const int others[4][3] = {{1, 2, 3}, {0, 2, 3}, {1, 0, 3}, {1, 2, 0}};
    for (int i = 0; i < 4; ++i) {
        setBlobUniforms(library, program, centres[others[i][0]], centres[others[i][1]], centres[others[i][2]]);
        glPushMatrix();
        // Each blob is the radius-1 sphere scaled to 1.5 and placed at its own centre.
        placeMesh(centres[i].x, centres[i].y, centres[i].z, 0, 0, 0, 1.5f);
        drawTexturedSphere();
        glPopMatrix();
    }
}

void drawHedgehogSpikes(ShaderLibrary& library, int program, const ViewTextures& textures) {
    const float t = 3000, frameTime = 71500;
    camera.perspective(0);
    camera.lookAt(0, 2.5f, 0, 0, 0, 0, 1, 0, 0);
    bindOnUnit(1, GL_TEXTURE_2D, textures.caustics);
    bindOnUnit(0, GL_TEXTURE_2D, textures.organic);
    library.use(program);
    // The time uniform is 0.3: milliseconds scaled by 0.0001, not 0.001 as in the other views.
    library.setUniform1f(program, "time", t * 0.0001f);
    library.setUniform1i(program, "textureMap", 0);
    library.setUniform1i(program, "textureMap2", 1);
    glPushMatrix();
    // fmod(2145, 360) = 345° about y, and fmod(1430, 360) = 350° about z. At scale 2.1 the spike
    // tips reach 1.05, viewed from 2.5 up the y axis.
    placeMesh(0, 0, 0, 0, std::fmod(frameTime * 0.03f, 360.0f), std::fmod(frameTime * 0.02f, 360.0f), 2.1f);
    drawSpikyBall();
    glPopMatrix();
}

void drawChromeLattice(ShaderLibrary& library, int program, const ViewTextures& textures) {
    const float t = 3000;
    camera.setFarPlane(20);
    camera.setNearPlane(0.1f);
    camera.perspective(0);
    camera.lookAt(0, 0, 2, 0, 0, -2, 0, -1, 0);
    // A yaw of 3000·0.01 − 90 = −60°.
    camera.yaw(t * 0.01f - 90);
    bindOnUnit(1, GL_TEXTURE_3D, textures.noise);
    bindOnUnit(0, GL_TEXTURE_CUBE_MAP, textures.sky);
    library.use(program);
    library.setUniform4f(program, "eyePos", Vec4(0, 0, 0, 1));
    library.setUniform1i(program, "envMap", 0);
    // The lattice is 9 × 7 × 6 = 378 dodecahedra, each nudged off its grid point by up to 0.2 and
    // given its own spin.
    for (int i = -4; i <= 4; ++i)
        for (int j = -3; j <= 3; ++j)
            for (int k = -1; k <= 4; ++k) {
                glPushMatrix();
                glTranslatef(i + 0.2f * std::cos(float(i + j)), j + 0.2f * std::sin(float(i + k)),
                             k + 0.2f * std::cos(float(k + j)));
                glRotatef(t * 0.05f + 25 * i + 30 * j + 43 * k, 1, 1, 1);
                glScalef(0.2f, 0.2f, 0.2f);
                float matrix[16];
                // The modelview is read after this shape's transforms, so each shape receives the
                // matrix that places it.
                glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
                library.setUniformMatrix4(program, "cubeMapMatrix", matrix);
                glEnable(GL_CULL_FACE);
                glFrontFace(GL_CCW);
                drawSolidDodecahedron();
                glDisable(GL_CULL_FACE);
                glPopMatrix();
            }
    camera.setFarPlane(10);
}

// Stand-in for the start-up's jitter table: components in -1..1.
Vec3 jitter(int i) {
    auto component = [i](int axis) {
        // Each of i's three axes gets its own hash input, i·3 + axis + 1, so the values depend
        // only on i.
        uint32_t h = uint32_t(i * 3 + axis + 1) * 2654435761u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        // The low 16 bits map to [−1, 1]: 0 gives −1 and 65535 gives 1.
        return float(h & 0xFFFF) / 32767.5f - 1;
    };
    return Vec3(component(0), component(1), component(2));
}

void drawBubbles(ShaderLibrary& library, int program, const ViewTextures& textures) {
    const float t = 3000;
    camera.perspective(0);
    camera.lookAt(3 * std::cos(t / 2500), 0, 3 * std::sin(t / 2500), 0, 0, 0, 0, 1, 0);
    bindOnUnit(1, GL_TEXTURE_2D, textures.fringe);
    bindOnUnit(2, GL_TEXTURE_CUBE_MAP, textures.sky);
    bindOnUnit(0, GL_TEXTURE_3D, textures.noise);
    library.use(program);
    library.setUniform4f(program, "eyePos", Vec4(-0.5f, -0.5f, 1.5f, 1));
    library.setUniform4f(program, "r01", Vec4(0, 0, 0, 1));
    library.setUniform1f(program, "time", t * 0.001f);
    library.setUniform1i(program, "noiseMap", 0);
    library.setUniform1i(program, "fringeMap", 1);
    library.setUniform1i(program, "reflectionMap", 2);
    glEnable(GL_BLEND);
    // Additive blending weighted by source alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    for (int i = 0; i < 200; ++i) {
        const Vec3 j = jitter(i);
        float y = t * 0.0003f + j.y;
        while (y > 1) y -= 2;
        const float radius = 0.2f * std::cos(3 * j.x), a = t * 0.005f + 0.4f * i;
        glPushMatrix();
        glTranslatef(4 * j.x + 0.1f * std::cos(a), 2 * y, 2 * j.z + 0.1f * std::cos(a));
        glRotatef(t * 0.1f + 20 * i, 1, 1, 1);
        drawSolidSphere(radius, 20, 20);
        glPopMatrix();
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void drawUnderwaterHedgehog(ShaderLibrary& library, int program, const ViewTextures& textures) {
    // A rotation of 300° about both y and z.
    const float t = 3000, rotation = t * 0.1f;
    underwaterCamera(t);
    bindOnUnit(0, GL_TEXTURE_2D, textures.fur);
    library.use(program);
    library.setUniform1f(program, "time", t * 0.001f);
    glPushMatrix();
    placeMesh(0, 0, -1.75f, 0, rotation, rotation, 0.75f);
    drawSpikyBall();
    glPopMatrix();
}

}  // namespace

const std::vector<View>& allViews() {
    // Order and names follow shaders.cfg. clouds2 and bump2 reuse the draw of clouds and bump, and
    // differ only in the program looked up.
    static const std::vector<View> views = {
        {"shaders/oldfilm", drawOldFilm},         {"shaders/clouds", drawClouds},
        {"shaders/clouds2", drawClouds},          {"shaders/water", drawWaterSurface},
        {"shaders/bump", drawBumpTunnel},         {"shaders/bump2", drawBumpTunnel},
        {"shaders/lava", drawLava},               {"shaders/blobs", drawBlobs},
        {"shaders/blobs2", drawBlobEnclosure},    {"shaders/byaka", drawHedgehogSpikes},
        {"shaders/last", drawChromeLattice},      {"shaders/bubble", drawBubbles},
        {"shaders/underwat", drawUnderwaterHedgehog},
    };
    return views;
}

void renderView(const View& view, ShaderLibrary& library, const ViewTextures& textures) {
    frameTarget::restoreViewport();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The program name is looked up in the library at every render.
    view.draw(library, library.find(view.program), textures);
    glPopMatrix();
    // The fixed pipeline is restored before the texture reset, so the next view or caller starts
    // with no program bound.
    library.useFixed();
    resetTextureUnits();
}

png::Image captureScreen() {
    const int w = frameState.width(), h = frameState.height();
    // Three bytes per pixel, sized to the current frame.
    return {w, h, 3, frameTarget::readBackBuffer(w, h)};
}

}  // namespace shaderviews
