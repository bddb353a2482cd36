// Parametric building blocks for the show's meshes: a general surface grid
// and, on top of it, lathed profiles, spheres, tori, tubes swept along a path
// and boxes. Every shape faces outwards (or towards the side the caller asks
// for) and adds its vertices and faces to a MeshBuilder. Texture coordinates
// are in texture repeats. Depends on mesh_builder.h.
#pragma once
#include <functional>
#include <vector>

#include "mesh_builder.h"

namespace modelpack {

using SurfaceFn = std::function<V3(float u, float v)>;
using UvFn = std::function<UV(float u, float v)>;

// An (nu + 1) x (nv + 1) vertex grid over u, v in [0, 1]. Each cell shows the
// side that d/du x d/dv points to. Cells with a collapsed edge (a pole, a
// cone's tip) become single triangles; nothing degenerate is emitted.
void surface(MeshBuilder& mesh, int nu, int nv, const SurfaceFn& at, const UvFn& uvAt);

// A profile point of a lathe: distance from the y axis and height.
struct ProfilePoint {
    float radius = 0, y = 0;
};

// Revolves the profile about the y axis. Listed from top to bottom, the
// profile faces away from the axis. u runs `uRepeats` times around; v follows
// the profile's length times `vPerUnit`.
void lathe(MeshBuilder& mesh, const std::vector<ProfilePoint>& profile, int segments, float uRepeats, float vPerUnit);

// A flat disc (fan around a centre vertex) at height y, facing up or down,
// texture mapped by planar projection at `uvPerUnit`.
void disc(MeshBuilder& mesh, float radius, float y, int segments, bool facingUp, float uvPerUnit);

// A UV sphere about the origin; `stacks` rows from pole to pole.
void sphere(MeshBuilder& mesh, float radius, int slices, int stacks, float uRepeats, float vRepeats);

// A torus about the y axis (major radius in the xz plane).
void torus(MeshBuilder& mesh, float majorRadius, float minorRadius, int majorSegments, int minorSegments,
           float uRepeats, float vRepeats);

// One cross-section of a loft: an ellipse about `centre` spanned by the unit
// axes a and b (a x b points along the loft's direction of travel).
struct Ring {
    V3 centre, a, b;
    float radiusA = 0, radiusB = 0;
    float v = 0;  // texture v of the ring
};

// Joins consecutive rings into a skin facing outwards; the angle starts at
// `startAngle` from a towards b, and u runs uStart .. uStart + uSpan around.
// Caps close the first and last ring with fans when asked.
struct LoftOptions {
    int sides = 8;
    float startAngle = 0;
    float uStart = 0, uSpan = 1;
    bool capStart = false, capEnd = false;
    UV capCentre{0.5f, 0.5f};  // texture coordinate of a cap's centre (the rim keeps the skin's)
};
void loft(MeshBuilder& mesh, const std::vector<Ring>& rings, const LoftOptions& options);

// A tube swept along `path` with a radius per path point, `sides` around,
// frames carried along the path without twist (`up` seeds the first frame).
// With `upAlong` (one per path point) each frame instead leans towards its
// own up vector, which keeps closed loops free of a seam twist.
struct TubeOptions {
    int sides = 8;
    float uRepeats = 1;
    float vPerUnit = 1;
    V3 up{0, 1, 0};
    std::vector<V3> upAlong;
    bool capStart = false;
    bool capEnd = false;
    float roundness = 1;  // 1 round; smaller flattens the cross-section's b axis
};
void tube(MeshBuilder& mesh, const std::vector<V3>& path, const std::vector<float>& radii, const TubeOptions& options);

// A flat rectangle split into cells, showing the side right x up points to
// (seen from there, `right` runs to the right and `up` upwards). Texture u
// follows `right` and v follows `up` at `uvPerUnit`, from 0 at the corner.
void panel(MeshBuilder& mesh, V3 corner, V3 right, V3 up, int cellsRight, int cellsUp, float uvPerUnit);

// Emits the triangle so that it shows the side `toward` points to.
void triangleFacing(MeshBuilder& mesh, int a, int b, int c, V3 toward);

// An axis-aligned box facing outwards; `skip` is a set of BoxFace bits to
// leave out. Each face is split into cells (counts per axis) when a face
// budget or the texture's placement wants finer walls. Texture coordinates
// start at each face's lower left corner as seen from outside, walls upright.
enum BoxFace { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8, kBack = 16, kFront = 32 };
struct Cells {
    int x = 1, y = 1, z = 1;
};
void box(MeshBuilder& mesh, V3 low, V3 high, float uvPerUnit, int skip = 0, Cells cells = {});

}  // namespace modelpack
