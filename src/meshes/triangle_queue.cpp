/*
 * Triangles are stored in arrival order in fixed arrays, with each texture kept beside them. At
 * draw time, a depth is computed for each triangle and an index array is sorted, so the stored
 * triangles never move. Consecutive triangles that share a texture are drawn in one batch.
 */
#include "meshes/triangle_queue.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "assets/texture_bank.h"
#include "gldraw/vertex_arrays.h"

TriangleQueue triangleQueue;

bool TriangleQueue::queueTriangle(float ax, float ay, float az, float au, float av,
                                  float bx, float by, float bz, float bu, float bv,
                                  float cx, float cy, float cz, float cu, float cv, int textureIndex) {
    if (triangleCount_ >= kTriangleCapacity) return false;
    // The distance is set to 0 here and filled in only by drawSortedTriangles.
    triangles_[triangleCount_] = {{ax, ay, az, au, av}, {bx, by, bz, bu, bv}, {cx, cy, cz, cu, cv}, 0};
    triangleTextures_[triangleCount_] = textureIndex;
    ++triangleCount_;
    return true;
}

// The vertices are already in eye space, so the distance along the view
// axis is the negated mean depth; a stable sort keeps equal depths in the
// order they were queued.
void TriangleQueue::drawSortedTriangles() {
    if (triangleCount_ == 0) return;
    for (int i = 0; i < triangleCount_; ++i) {
        SortedTriangle& t = triangles_[i];
        // For eye depths -2, -4 and -6, the distance is 4. A larger value means farther away, so
        // it sorts earlier.
        t.distance = -(t.a[2] + t.b[2] + t.c[2]) / 3.0f;
        order_[i] = i;
    }
    std::stable_sort(order_, order_ + triangleCount_,
                     [this](int l, int r) { return triangles_[l].distance > triangles_[r].distance; });
    // This replaces the caller's modelview matrix without saving it.
    glLoadIdentity();
    int lastTexture = -1;
    vertexArrays::begin(GL_TRIANGLES);
    for (int k = 0; k < triangleCount_; ++k) {
        const int i = order_[k];
        // The batch is ended before binding so the bind happens outside begin/end. The first pass
        // ends the empty batch opened above. A lastTexture of -1 forces a bind for the first
        // triangle unless its own texture index is -1.
        if (triangleTextures_[i] != lastTexture) {
            vertexArrays::end();
            textureBank.bind(triangleTextures_[i]);
            vertexArrays::begin(GL_TRIANGLES);
            lastTexture = triangleTextures_[i];
        }
        for (const float* v : {triangles_[i].a, triangles_[i].b, triangles_[i].c}) {
            vertexArrays::texCoord(v[3], v[4]);
            vertexArrays::vertex(v[0], v[1], v[2]);
        }
    }
    vertexArrays::end();
}
