// Mesh assembly for the model-pack builder; see mesh_builder.h.
#include "mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace modelpack {

int MeshBuilder::vertex(V3 position, UV uv) {
    positions_.push_back(position);
    texCoords_.push_back(uv);
    return static_cast<int>(positions_.size() - 1);
}

void MeshBuilder::triangle(int a, int b, int c) {
    // Swapping b and c turns the counter-clockwise corners callers pass into the clockwise order
    // that is stored.
    faces_.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(c), static_cast<uint16_t>(b)});
}

void MeshBuilder::quad(int a, int b, int c, int d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::beginRange(const std::string& textureName) {
    ranges_.push_back({static_cast<uint16_t>(faces_.size()), textureName});
}

void MeshBuilder::place(Mark from, const Transform& transform) {
    for (size_t i = from.vertex; i < positions_.size(); ++i) positions_[i] = transform.apply(positions_[i]);
    // Positions move first and flip only reorders corners, so indices stay valid; a mirror such as
    // scaling({-1, 1, 1}) gives a negative determinant.
    if (transform.determinant() < 0) flip(from);
}

void MeshBuilder::flip(Mark from) {
    // Each swap reverses one triangle's winding, so flipping the same part twice restores it.
    for (size_t i = from.face; i < faces_.size(); ++i) std::swap(faces_[i].b, faces_[i].c);
}

void MeshBuilder::pinBounds(Bounds box) {
    Bounds now = bounds();
    // If any axis overruns, only problem_ is set and no vertices are added, so the centre is not
    // fixed.
    if (now.low.x < box.low.x || now.low.y < box.low.y || now.low.z < box.low.z || now.high.x > box.high.x ||
        now.high.y > box.high.y || now.high.z > box.high.z) {
        problem_ = "the mesh reaches outside its pinned bounds";
        return;
    }
    vertex(box.low, {});
    vertex(box.high, {});
}

Bounds MeshBuilder::bounds() const {
    // Seeds the box from the first vertex, so the mesh needs at least one vertex.
    Bounds box{positions_.front(), positions_.front()};
    for (const V3& p : positions_) {
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)};
    }
    return box;
}

Mesh MeshBuilder::build(const std::string& name) const {
    Mesh mesh;
    mesh.name = name;
    mesh.faces = faces_;
    mesh.ranges = ranges_;
    for (const V3& p : positions_) mesh.positions.push_back({p.x, p.y, p.z});
    // Starting at 0 means coordinates that are already non-negative get no shift; a lowest u of
    // -1.3 gives shiftU = 2, moving it to 0.7.
    float lowU = 0, lowV = 0;
    for (const UV& t : texCoords_) {
        lowU = std::min(lowU, t.u);
        lowV = std::min(lowV, t.v);
    }
    // Whole repeats leave the picture on every face unchanged.
    float shiftU = std::ceil(-lowU), shiftV = std::ceil(-lowV);
    for (const UV& t : texCoords_) mesh.texCoords.push_back({t.u + shiftU, t.v + shiftV});
    moveToPositiveOctant(&mesh);
    return mesh;
}

}  // namespace modelpack
