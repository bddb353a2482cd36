// Small model packs for the mesh tests, built with the project's own
// model-pack writer, and a GL set-up that maps eye space straight onto the
// test window: orthographic, 100 pixels per unit, origin at the centre.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pack_writer.h"

namespace meshtest {

// Appends a flat square, lower-left corner (x, y), side `size`, at depth z,
// as two faces whose normals point along +z (towards the viewer).
void addSquare(modelpack::Mesh* mesh, float x, float y, float size, float z = 0.5f);

// A mesh of `squares` unit-spaced squares of side 0.8 along x, one range.
// Centring is off so positions stay as written.
modelpack::Mesh squareRow(const std::string& name, int squares, const std::string& texture);

std::vector<uint8_t> packOf(const std::vector<modelpack::Mesh>& meshes);

// Projection for drawing tests: eye x, y in [-4, 4] x [-3, 3] fill the
// 800 x 600 window (pixel = 400 + 100 x, 300 - 100 y), depth [-10, 10].
void useFlatProjection();

// Window-space vertices (x, y from the bottom, depth) of everything `draw`
// emits, in emission order, read back through GL's feedback mode.
struct FeedbackVertex {
    float x, y, z;
};
std::vector<FeedbackVertex> feedback(const std::function<void()>& draw);

}  // namespace meshtest
