// Collects one mesh while it is being modelled: vertices with texture
// coordinates, triangles given counter-clockwise as seen from the side they
// show (the builder stores them clockwise, which the engine's face normal
// (B - A) x (B - C) and its clockwise culling expect), texture ranges, and
// parts placed by a transform. Produces the writer's Mesh.
// Depends on geometry.h and pack_writer.h.
#pragma once
#include <string>
#include <vector>

#include "geometry.h"
#include "pack_writer.h"

namespace modelpack {

struct UV {
    float u = 0, v = 0;
};

struct Bounds {
    V3 low, high;
};

class MeshBuilder {
public:
    // Where the next part starts: everything added after it belongs to it.
    struct Mark {
        size_t vertex = 0;
        size_t face = 0;
    };

    int vertex(V3 position, UV uv);
    // Corners counter-clockwise seen from the side the face shows.
    void triangle(int a, int b, int c);
    // Corners counter-clockwise, split along a-c.
    void quad(int a, int b, int c, int d);
    // Faces from now on use this texture (the range starts at the current face).
    void beginRange(const std::string& textureName);

    Mark mark() const { return {positions_.size(), faces_.size()}; }
    // Moves the part added since `from`; a mirroring transform also turns its
    // faces over so they keep showing the same side.
    void place(Mark from, const Transform& transform);
    // Turns the faces added since `from` to show their other side.
    void flip(Mark from);

    // Two vertices no face uses, at the corners of the box: the engine centres
    // every mesh on its bounds, so this fixes where the centre falls. A mesh
    // that already reaches outside the box gets a problem() instead.
    void pinBounds(Bounds box);
    // Empty unless modelling went wrong in a way the builder could see.
    const std::string& problem() const { return problem_; }
    Bounds bounds() const;

    size_t vertexCount() const { return positions_.size(); }
    size_t faceCount() const { return faces_.size(); }
    V3 position(size_t index) const { return positions_[index]; }
    void setPosition(size_t index, V3 position) { positions_[index] = position; }

    // The finished mesh, moved into the positive octant and with texture
    // coordinates shifted by whole repeats so that none is negative.
    Mesh build(const std::string& name) const;

private:
    std::vector<V3> positions_;
    std::vector<UV> texCoords_;
    std::vector<Face> faces_;
    std::vector<TextureRange> ranges_;
    std::string problem_;
};

}  // namespace modelpack
