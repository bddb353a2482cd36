#include "scenes/glut_shapes.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// One shape's client-side arrays: xyz a vertex, three indices a triangle.
struct Shape {
    std::vector<float> vertices, normals;
    std::vector<GLuint> triangles;
};

void drawShape(const Shape& shape) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, shape.vertices.data());
    glNormalPointer(GL_FLOAT, 0, shape.normals.data());
    glDrawElements(GL_TRIANGLES, GLsizei(shape.triangles.size()), GL_UNSIGNED_INT, shape.triangles.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// A triangle strip as separate triangles, in the order and with the vertex
// order GL gives a strip's triangles (every second one turned round, so all
// keep the strip's winding). Triangles that repeat a vertex cover no pixel
// and are left out.
void appendStrip(const std::vector<GLuint>& strip, std::vector<GLuint>* triangles) {
    for (size_t k = 0; k + 2 < strip.size(); ++k) {
        const GLuint a = strip[k + (k & 1)], b = strip[k + 1 - (k & 1)], c = strip[k + 2];
        if (a != b && b != c && a != c) triangles->insert(triangles->end(), {a, b, c});
    }
}

struct CircleTable {
    std::vector<float> sines, cosines;
};

// |n| + 1 points in steps of a full circle (half a circle when `half`) over
// n, clockwise for a negative n, the last closing the circle exactly. GLUT's
// arithmetic: a single-precision step, each angle the step times i, sine and
// cosine in double precision.
CircleTable circleTable(int n, bool half) {
    const int size = std::abs(n);
    const float step = float(half ? 1 : 2) * float(std::numbers::pi) / float(n);
    CircleTable table{std::vector<float>(size_t(size) + 1, 0.0f), std::vector<float>(size_t(size) + 1, 1.0f)};
    for (int i = 1; i < size; ++i) {
        table.sines[size_t(i)] = float(std::sin(double(step * float(i))));
        table.cosines[size_t(i)] = float(std::cos(double(step * float(i))));
    }
    table.cosines[size_t(size)] = half ? -1.0f : 1.0f;
    return table;
}

// The unit sphere: its points (which are its normals) from the top pole down,
// ring by ring, each ring turning clockwise about z seen from above; and one
// strip a stack, zigzagging from the ring below to the ring above and closing
// on its first pair.
Shape unitSphere(int slices, int stacks) {
    const CircleTable around = circleTable(-slices, false), down = circleTable(stacks, true);
    Shape sphere;
    sphere.normals = {0, 0, 1};
    for (int ring = 1; ring < stacks; ++ring) {
        for (int j = 0; j < slices; ++j) {
            const float sine = down.sines[size_t(ring)];
            sphere.normals.insert(sphere.normals.end(), {around.cosines[size_t(j)] * sine,
                                                         around.sines[size_t(j)] * sine, down.cosines[size_t(ring)]});
        }
    }
    sphere.normals.insert(sphere.normals.end(), {0, 0, -1});
    const auto point = [&](int ring, int j) -> GLuint {
        if (ring == 0) return 0;
        if (ring == stacks) return GLuint(slices * (stacks - 1) + 1);
        return GLuint(1 + (ring - 1) * slices + j);
    };
    std::vector<GLuint> strip;
    for (int stack = 0; stack < stacks; ++stack) {
        strip.clear();
        for (int j = 0; j <= slices; ++j)
            strip.insert(strip.end(), {point(stack + 1, j % slices), point(stack, j % slices)});
        appendStrip(strip, &sphere.triangles);
    }
    sphere.vertices.resize(sphere.normals.size());
    return sphere;
}

Shape& sphereOf(int slices, int stacks) {
    static std::map<std::pair<int, int>, Shape> spheres;
    auto [at, added] = spheres.try_emplace({slices, stacks});
    if (added) at->second = unitSphere(slices, stacks);
    return at->second;
}

// Twenty corners: (0, ±p, ±q), (±1, ±1, ±1), (±q, 0, ±p) and (±p, ±q, 0),
// p the golden ratio and q its inverse; twelve pentagons, each split into
// three triangles that keep its counter-clockwise winding.
Shape dodecahedron() {
    constexpr float p = 1.61803398875f, q = 0.61803398875f;
    const float corners[20][3] = {{0, p, q},   {-1, 1, 1}, {-q, 0, p},  {q, 0, p},   {1, 1, 1},
                                  {0, p, -q},  {1, 1, -1}, {q, 0, -p},  {-q, 0, -p}, {-1, 1, -1},
                                  {0, -p, q},  {1, -1, 1}, {-1, -1, 1}, {0, -p, -q}, {-1, -1, -1},
                                  {1, -1, -1}, {p, -q, 0}, {p, q, 0},   {-p, q, 0},  {-p, -q, 0}};
    constexpr float a = 0.525731112119f, b = 0.850650808354f;  // 1 and p over sqrt(1 + p * p)
    const float faceNormals[12][3] = {{0, a, b},  {0, a, -b},  {0, -a, b}, {0, -a, -b}, {b, 0, a},  {-b, 0, a},
                                      {b, 0, -a}, {-b, 0, -a}, {a, b, 0},  {a, -b, 0},  {-a, b, 0}, {-a, -b, 0}};
    const int faces[12][5] = {{0, 1, 2, 3, 4},    {5, 6, 7, 8, 9},      {10, 11, 3, 2, 12}, {13, 14, 8, 7, 15},
                              {3, 11, 16, 17, 4}, {2, 1, 18, 19, 12},   {7, 6, 17, 16, 15}, {8, 14, 19, 18, 9},
                              {17, 6, 5, 0, 4},   {16, 11, 10, 13, 15}, {18, 1, 0, 5, 9},   {19, 14, 13, 10, 12}};
    Shape shape;
    for (int face = 0; face < 12; ++face) {
        for (int corner : faces[face]) {
            shape.vertices.insert(shape.vertices.end(), std::begin(corners[corner]), std::end(corners[corner]));
            shape.normals.insert(shape.normals.end(), std::begin(faceNormals[face]), std::end(faceNormals[face]));
        }
        const GLuint first = GLuint(face * 5);
        for (GLuint k : {0u, 1u, 2u, 0u, 2u, 4u, 4u, 2u, 3u}) shape.triangles.push_back(first + k);
    }
    return shape;
}

}  // namespace

void drawSolidSphere(double radius, int slices, int stacks) {
    if (slices < 1 || stacks < 2) return;
    Shape& sphere = sphereOf(slices, stacks);
    // GLUT's points are the unit sphere's, each scaled to the radius in single precision.
    const float r = float(radius);
    for (size_t k = 0; k < sphere.normals.size(); ++k) sphere.vertices[k] = sphere.normals[k] * r;
    drawShape(sphere);
}

void drawSolidDodecahedron() {
    static const Shape shape = dodecahedron();
    drawShape(shape);
}
