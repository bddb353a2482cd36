/*
 * Ribbons and the box are built from fixed tables and loops at each call, so nothing is cached
 * between frames. The ribbon draw steps an angle along the figure-of-eight path and emits one quad
 * per step. Each ribbon adds its own translate and rotate on top of every earlier ribbon's, which
 * is why callers must bracket it. The tangent quad and the box send their per-face attributes
 * once, then the corners.
 */
#include "meshes/shapes.h"

#include <epoxy/gl.h>

#include <cmath>

#include "gldraw/vertex_arrays.h"
#include "meshes/unit_vector.h"

namespace {

constexpr int kRibbons = 50;
constexpr int kSegments = 32;
constexpr float kAngleStep = 0.196425f;  // a little more than 2 pi / 32
constexpr float kRadius = 2.5f;

// Point of the figure-of-eight path at angle g.
void pathPoint(float g, float* x, float* y) {
    *x = kRadius * std::cos(g);
    *y = 2 * kRadius * std::sin(g) * std::cos(g);
}

// One ribbon: 32 quads advancing along z. Stretched, s runs from 0 to 1
// over the ribbon; tiled, every quad carries the whole texture.
void emitRibbon(bool tiled) {
    vertexArrays::begin(GL_QUADS);
    float g = 0, z = -8.0f, s = 0;
    for (int j = 0; j < kSegments; ++j) {
        g += kAngleStep;
        z += 0.5f;
        float x1, y1, x2, y2;
        pathPoint(g, &x1, &y1);
        pathPoint(g + kAngleStep, &x2, &y2);
        // Stretched, quad j spans s = j/32 .. (j+1)/32, so quad 0 covers 0 .. 0.03125 and quad 31
        // covers 0.96875 .. 1. Tiled, every quad spans 0 .. 1.
        const float s0 = tiled ? 0 : s, s1 = tiled ? 1 : s + 0.03125f;
        vertexArrays::texCoord(s0, 0);
        vertexArrays::vertex(x1, y1, z - 0.3f);
        vertexArrays::texCoord(s0, 1);
        vertexArrays::vertex(x1, y1, z + 0.3f);
        vertexArrays::texCoord(s1, 1);
        // The far edge sits 0.25 further along z than the near edge, so each quad slants forward
        // as it goes.
        vertexArrays::vertex(x2, y2, z + 0.3f + 0.25f);
        vertexArrays::texCoord(s1, 0);
        vertexArrays::vertex(x2, y2, z - 0.3f + 0.25f);
        s += 0.03125f;
    }
    vertexArrays::end();
}

void emitRibbons(int64_t time, bool tiled) {
    for (int i = 0; i < kRibbons; ++i) {
        glTranslatef(0.03f * i, 0, 0);
        // Ribbon i turns 5i degrees plus 0.001 degree per unit of time about (i + 1, 2i + 1, 1);
        // ribbon 2, for example, turns 10 degrees about (3, 5, 1). These rotations compound with
        // every earlier ribbon's.
        glRotatef(float(5 * i + 0.001 * time), float(i + 1), float(2 * i + 1), 1);
        emitRibbon(tiled);
    }
}

}  // namespace

void drawRibbons(int64_t time) { emitRibbons(time, false); }

void drawRibbonsTiled(int64_t time) { emitRibbons(time, true); }

void drawTangentQuad(Vec3 origin, Vec3 edgeU, Vec3 edgeV) {
    // A cross product of parallel or zero edges has no direction, so unitOr falls back to +z
    // instead of producing non-numbers.
    const Vec3 normal = unitOr(edgeU.cross(edgeV), {0, 0, 1});
    const Vec3 far = origin.plus(edgeU).plus(edgeV);
    const Vec3 alongU = origin.plus(edgeU), alongV = origin.plus(edgeV);
    vertexArrays::begin(GL_QUADS);
    vertexArrays::normal(normal.x, normal.y, normal.z);
    // These are set before the first corner, so all four corners share the same normal, tangent on
    // unit 1 and binormal on unit 2.
    vertexArrays::multiTexCoord(GL_TEXTURE1, 1, 0, 0);
    vertexArrays::multiTexCoord(GL_TEXTURE2, 0, 1, 0);
    vertexArrays::texCoord(0, 0);
    vertexArrays::vertex(origin.x, origin.y, origin.z);
    vertexArrays::texCoord(2, 0);
    vertexArrays::vertex(alongU.x, alongU.y, alongU.z);
    vertexArrays::texCoord(2, 2);
    vertexArrays::vertex(far.x, far.y, far.z);
    vertexArrays::texCoord(0, 2);
    vertexArrays::vertex(alongV.x, alongV.y, alongV.z);
    vertexArrays::end();
}

namespace {

// A box face: its normal and four corners given as signs of the half sizes.
struct BoxFace {
    float normal[3];
    float corners[4][3];
};

constexpr BoxFace kBoxFaces[5] = {
    {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},   // back
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},   // left
    {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},        // right
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},        // top
    {{0, -1, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},   // bottom
};

}  // namespace

void drawCubeMappedBox(float halfX, float halfY, float halfZ, unsigned cubeTexture, int pushBack) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glPushMatrix();
    // Only a value of exactly 1 moves the box. The push and pop keep the translation from reaching
    // the caller's matrix.
    if (pushBack == 1) glTranslatef(0, 0, -2);
    vertexArrays::begin(GL_QUADS);
    for (const BoxFace& face : kBoxFaces) {
        vertexArrays::normal(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto& sign : face.corners) {
            // The texture coordinate equals the position, so the cube map is sampled along the
            // direction from the box's centre. With halfX 2, the corner sign (1, -1, -1) becomes
            // (2, -halfY, -halfZ).
            const float x = sign[0] * halfX, y = sign[1] * halfY, z = sign[2] * halfZ;
            vertexArrays::texCoord(x, y, z);
            vertexArrays::vertex(x, y, z);
        }
    }
    vertexArrays::end();
    glPopMatrix();
}
