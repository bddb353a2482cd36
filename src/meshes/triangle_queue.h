// TriangleQueue: the frame's translucent triangles. Mesh drawing queues the
// triangles of meshes that must blend in depth order (already in eye
// coordinates, with their texture); the frame's end draws them all at once,
// farthest first, after everything else (GlWindow::endFrame). At most
// kTriangleCapacity a frame; the frame's start empties the queue. Depends on
// GL, gldraw's vertex arrays and the texture bank (binding).
#pragma once

struct SortedTriangle {
    float a[5], b[5], c[5];  // x, y, z, u, v in eye coordinates
    float distance;
};

class TriangleQueue {
public:
    static constexpr int kTriangleCapacity = 10000;

    // Returns false (and drops the triangle) once the frame's queue is full.
    bool queueTriangle(float ax, float ay, float az, float au, float av,
                       float bx, float by, float bz, float bu, float bv,
                       float cx, float cy, float cz, float cu, float cv, int textureIndex);
    int triangleCount() const { return triangleCount_; }
    void clear() { triangleCount_ = 0; }
    // Draws the queued triangles farthest first with an identity modelview
    // matrix (they are in eye coordinates); the queue stays as it is.
    void drawSortedTriangles();

private:
    int triangleCount_ = 0;
    int triangleTextures_[kTriangleCapacity];
    SortedTriangle triangles_[kTriangleCapacity];
    int order_[kTriangleCapacity];
};

extern TriangleQueue triangleQueue;
