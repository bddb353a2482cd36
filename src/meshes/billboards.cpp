/*
 * Builds viewer-facing quads into the caller's open vertex-array pair. update reads the current
 * modelview matrix into the global billboards' forward, right and up frame. draw and drawScrolling
 * span every quad from that frame, so they must follow update whenever the modelview matrix
 * changes.
 */
#include "meshes/billboards.h"

#include <epoxy/gl.h>

#include "frame/demo_clock.h"
#include "gldraw/vertex_arrays.h"
#include "meshes/unit_vector.h"

Billboards billboards;

namespace {

// The four corners in drawing order, each with its unit-0 coordinate.
struct Corner {
    Vec3 position;
    float s, t;
};

void corners(const Billboards& frame, float x, float y, float z, float size, Corner out[4]) {
    const Vec3 p(x, y, z);
    const Vec3 r(frame.right.x * size, frame.right.y * size, frame.right.z * size);
    const Vec3 u(frame.up.x * size, frame.up.y * size, frame.up.z * size);
    // The corners walk right, up, left, down around P, anticlockwise as seen along forward, since
    // right x up = forward. Texture corners (0, 0), (0, 1), (1, 1), (1, 0) follow that walk.
    out[0] = {p.plus(r), 0, 0};
    out[1] = {p.plus(u), 0, 1};
    out[2] = {p.minus(r), 1, 1};
    out[3] = {p.minus(u), 1, 0};
}

}  // namespace

void Billboards::update() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The matrix's third row plus its fourth: the eye's z axis in this space.
    forward = unitOr({m[2] + m[3], m[6] + m[7], m[10] + m[11]}, {0, 0, 1});
    right = unitOr(forward.cross({0, 0, 1}), {1, 0, 0});
    // Up is perpendicular to both forward and right, so the four corners form a square.
    up = unitOr(forward.cross(right), {0, 1, 0});
}

void Billboards::draw(float x, float y, float z, float size) {
    Corner quad[4];
    corners(*this, x, y, z, size, quad);
    for (const Corner& c : quad) {
        vertexArrays::texCoord(c.s, c.t);
        vertexArrays::vertex(c.position.x, c.position.y, c.position.z);
    }
}

void Billboards::drawScrolling(float x, float y, float z, float size) {
    // At 2500 ticks, unit 1's t shifts by 2.5, two and a half texture heights.
    const float scroll = float(demoClock.tickCount() * 0.001);
    Corner quad[4];
    corners(*this, x, y, z, size, quad);
    for (const Corner& c : quad) {
        vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, c.s, c.t);
        vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, c.s, c.t + scroll);
        vertexArrays::vertex(c.position.x, c.position.y, c.position.z);
    }
}
