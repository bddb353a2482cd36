// Parametric shapes for the model-pack builder; see shapes.h.
#include "shapes.h"

#include <cmath>

namespace modelpack {
namespace {

// Compares the squared cross product with the square of the longer squared edge from a, which is a
// scale-free test. For two equal edges it flags an angle whose |sin| is at most 1e-6. When both
// edges have zero length, both sides are 0 and the triangle is flagged.
bool degenerate(V3 a, V3 b, V3 c) {
    V3 n = cross(b - a, c - a);
    float scale = std::max(dot(b - a, b - a), dot(c - a, c - a));
    return dot(n, n) <= 1e-12f * scale * scale;
}

// Lets grid cells collapse at poles and cone tips: the zero-area half of such a cell is dropped
// and the other half kept.
void triangleUnlessDegenerate(MeshBuilder& mesh, int a, int b, int c) {
    if (!degenerate(mesh.position(a), mesh.position(b), mesh.position(c))) mesh.triangle(a, b, c);
}

// A frame perpendicular to `tangent`, as close to `previousNormal` as possible.
V3 transportNormal(V3 previousNormal, V3 tangent) {
    // Removes the tangent component, which assumes tangent has unit length, then renormalises.
    // This gives the unit vector perpendicular to tangent that is nearest previousNormal.
    V3 n = previousNormal - tangent * dot(previousNormal, tangent);
    return normalized(n);
}

}  // namespace

// Requests one vertex per grid point, row by row. It then splits each cell into
// (i,j),(i+1,j),(i+1,j+1) and (i,j),(i+1,j+1),(i,j+1). The u = 1 column gets its own vertices
// rather than reusing u = 0, so closed shapes get a seam carrying its own texture coordinates.
// Example: nu 2 and nv 1 give 6 vertices and at most 4 triangles.
void surface(MeshBuilder& mesh, int nu, int nv, const SurfaceFn& at, const UvFn& uvAt) {
    std::vector<int> index((nu + 1) * (nv + 1));
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
            index[j * (nu + 1) + i] = mesh.vertex(at(u, v), uvAt(u, v));
        }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            int a = index[j * (nu + 1) + i], b = index[j * (nu + 1) + i + 1];
            int c = index[(j + 1) * (nu + 1) + i + 1], d = index[(j + 1) * (nu + 1) + i];
            // With a pole on row j, a and b share a position, so this triangle is dropped and a,
            // c, d alone covers the cell. With a pole on row j + 1 it is the other way round.
            triangleUnlessDegenerate(mesh, a, b, c);
            triangleUnlessDegenerate(mesh, a, c, d);
        }
}

void lathe(MeshBuilder& mesh, const std::vector<ProfilePoint>& profile, int segments, float uRepeats, float vPerUnit) {
    // along[k] is the running profile length up to point k, so texture v grows with distance along
    // the profile.
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t k = 1; k < profile.size(); ++k)
        along[k] = along[k - 1] + std::hypot(profile[k].radius - profile[k - 1].radius, profile[k].y - profile[k - 1].y);
    const int rows = static_cast<int>(profile.size()) - 1;
    auto point = [&](float u, float v) {
        // surface passes v = j / rows, so rounding v * rows recovers profile index j exactly.
        // Example: rows 4 and j 3 give v 0.75 and k 3.
        int k = static_cast<int>(std::lround(v * rows));
        float angle = u * 2 * kPi;
        return V3{profile[k].radius * std::cos(angle), profile[k].y, profile[k].radius * std::sin(angle)};
    };
    auto uv = [&](float u, float v) {
        int k = static_cast<int>(std::lround(v * rows));
        return UV{u * uRepeats, along[k] * vPerUnit};
    };
    surface(mesh, segments, rows, point, uv);
}

void disc(MeshBuilder& mesh, float radius, float y, int segments, bool facingUp, float uvPerUnit) {
    // The planar mapping puts the centre at texture (0, 0), consistent with p.x and p.z of 0.
    int centre = mesh.vertex({0, y, 0}, {0, 0});
    std::vector<int> rim;
    // The loop runs to i == segments, so the last rim point returns to the first one's position
    // and the fan closes.
    for (int i = 0; i <= segments; ++i) {
        float angle = 2 * kPi * i / segments;
        V3 p{radius * std::cos(angle), y, radius * std::sin(angle)};
        rim.push_back(mesh.vertex(p, {p.x * uvPerUnit, p.z * uvPerUnit}));
    }
    // Angle grows from +x towards +z: counter-clockwise seen from below.
    for (int i = 0; i < segments; ++i) {
        if (facingUp)
            mesh.triangle(centre, rim[i + 1], rim[i]);
        else
            mesh.triangle(centre, rim[i], rim[i + 1]);
    }
}

void sphere(MeshBuilder& mesh, float radius, int slices, int stacks, float uRepeats, float vRepeats) {
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= stacks; ++k) {
        // The polar angle is 0 at the top pole (y = radius) and pi at the bottom, so the profile
        // runs top to bottom and the lathe faces outwards.
        float polar = kPi * k / stacks;
        // sin(pi) is not exactly 0: pin the poles onto the axis.
        float r = (k == 0 || k == stacks) ? 0.0f : radius * std::sin(polar);
        profile.push_back({r, radius * std::cos(polar)});
    }
    // A meridian is about pi * radius long, so v runs from 0 to roughly vRepeats. Because along
    // sums chords, it ends a little short: radius 1 with stacks 2 gives along 2.83 rather than pi,
    // so v ends near 0.9 * vRepeats.
    lathe(mesh, profile, slices, uRepeats, vRepeats / (kPi * radius));
}

void torus(MeshBuilder& mesh, float majorRadius, float minorRadius, int majorSegments, int minorSegments,
           float uRepeats, float vRepeats) {
    // u runs around the tube, v around the ring: d/du x d/dv points outwards.
    auto point = [=](float u, float v) {
        // phi turns around the tube and theta around the y axis; r is the point's distance from
        // that axis.
        float phi = u * 2 * kPi, theta = v * 2 * kPi;
        float r = majorRadius + minorRadius * std::cos(phi);
        return V3{r * std::cos(theta), minorRadius * std::sin(phi), r * std::sin(theta)};
    };
    // Texture u follows the ring (v) and texture v follows the tube (u), so uRepeats counts
    // repeats around the ring.
    auto uv = [=](float u, float v) { return UV{v * uRepeats, u * vRepeats}; };
    surface(mesh, minorSegments, majorSegments, point, uv);
}

void loft(MeshBuilder& mesh, const std::vector<Ring>& rings, const LoftOptions& options) {
    // Each gap between rings is one surface row, and grid row j samples ring j exactly, as in
    // lathe.
    const int rows = static_cast<int>(rings.size()) - 1;
    auto ringPoint = [&](const Ring& ring, float u) {
        float angle = options.startAngle + u * 2 * kPi;
        return ring.centre + ring.a * (std::cos(angle) * ring.radiusA) + ring.b * (std::sin(angle) * ring.radiusB);
    };
    // u around, v along: d/du x d/dv = b x (a x b) = a, outwards.
    auto point = [&](float u, float v) { return ringPoint(rings[std::lround(v * rows)], u); };
    auto uv = [&](float u, float v) {
        return UV{options.uStart + u * options.uSpan, rings[std::lround(v * rows)].v};
    };
    surface(mesh, options.sides, rows, point, uv);

    auto cap = [&](const Ring& ring, bool facingForward) {
        // Cap vertices are requested apart from the skin's: the centre takes capCentre and the rim
        // reuses the skin's u and the ring's v.
        int centre = mesh.vertex(ring.centre, options.capCentre);
        std::vector<int> rim;
        for (int i = 0; i <= options.sides; ++i) {
            float u = static_cast<float>(i) / options.sides;
            rim.push_back(mesh.vertex(ringPoint(ring, u), {options.uStart + u * options.uSpan, ring.v}));
        }
        // The angle turns from a to b: counter-clockwise seen from ahead.
        for (int i = 0; i < options.sides; ++i) {
            // The end cap is wound to face along a x b and the start cap the opposite way. On a
            // ring flattened to radiusB 0, every fan triangle is dropped as degenerate.
            if (facingForward)
                triangleUnlessDegenerate(mesh, centre, rim[i], rim[i + 1]);
            else
                triangleUnlessDegenerate(mesh, centre, rim[i + 1], rim[i]);
        }
    };
    // A ring with radiusA 0 gets no cap.
    if (options.capStart && rings.front().radiusA > 0) cap(rings.front(), false);
    if (options.capEnd && rings.back().radiusA > 0) cap(rings.back(), true);
}

void tube(MeshBuilder& mesh, const std::vector<V3>& path, const std::vector<float>& radii, const TubeOptions& options) {
    // radii and a non-empty upAlong are indexed by k, so each needs one entry per path point.
    const size_t count = path.size();
    std::vector<Ring> rings(count);
    float along = 0;
    V3 normal = options.up;
    for (size_t k = 0; k < count; ++k) {
        // A central difference of the neighbours, one-sided at the ends: k 0 uses path[1] -
        // path[0].
        V3 ahead = path[std::min(k + 1, count - 1)], behind = path[k == 0 ? 0 : k - 1];
        V3 tangent = normalized(ahead - behind);
        // Without upAlong, each frame starts from the previous ring's normal (options.up for the
        // first), which carries it along without twist. With upAlong, each point's own up is
        // projected instead.
        V3 seed = options.upAlong.empty() ? normal : options.upAlong[k];
        normal = transportNormal(seed, tangent);
        if (k > 0) along += length(path[k] - path[k - 1]);
        // a is the normal and b is tangent x normal, so a x b is the tangent and loft's skin faces
        // outwards. radiusB is scaled by roundness, and v is path length so far times vPerUnit.
        rings[k] = {path[k], normal, cross(tangent, normal), radii[k], radii[k] * options.roundness,
                    along * options.vPerUnit};
    }
    // Other loft settings keep their defaults: the angle starts on the normal, u starts at 0, and
    // cap centres use texture (0.5, 0.5).
    LoftOptions loftOptions;
    loftOptions.sides = options.sides;
    loftOptions.uSpan = options.uRepeats;
    loftOptions.capStart = options.capStart;
    loftOptions.capEnd = options.capEnd;
    loft(mesh, rings, loftOptions);
}

void panel(MeshBuilder& mesh, V3 corner, V3 right, V3 up, int cellsRight, int cellsUp, float uvPerUnit) {
    // Texture extents scale with edge length, so density stays uvPerUnit: a 2-unit right edge at
    // 0.5 per unit gives u from 0 to 1.
    float width = length(right) * uvPerUnit, height = length(up) * uvPerUnit;
    surface(
        mesh, cellsRight, cellsUp, [=](float u, float v) { return corner + right * u + up * v; },
        [=](float u, float v) { return UV{u * width, v * height}; });
}

void triangleFacing(MeshBuilder& mesh, int a, int b, int c, V3 toward) {
    V3 pa = mesh.position(a), pb = mesh.position(b), pc = mesh.position(c);
    // Keeps the given order when (b - a) x (c - a) has a non-negative component along toward, and
    // otherwise swaps b and c. A zero result, as for a degenerate triangle, keeps the given order.
    if (dot(cross(pb - pa, pc - pa), toward) >= 0)
        mesh.triangle(a, b, c);
    else
        mesh.triangle(a, c, b);
}

// With high above low on every axis, each face's right x up points out of the box. For example,
// left gives dz x dy along -x and top gives dx x -dz along +y.
void box(MeshBuilder& mesh, V3 low, V3 high, float uvPerUnit, int skip, Cells cells) {
    V3 dx{high.x - low.x, 0, 0}, dy{0, high.y - low.y, 0}, dz{0, 0, high.z - low.z};
    auto face = [&](int bit, V3 corner, V3 right, V3 up, int cellsRight, int cellsUp) {
        // skip is tested bit by bit, so kTop | kBottom leaves both faces out.
        if (!(skip & bit)) panel(mesh, corner, right, up, cellsRight, cellsUp, uvPerUnit);
    };
    face(kLeft, low, dz, dy, cells.z, cells.y);
    face(kRight, {high.x, low.y, high.z}, -dz, dy, cells.z, cells.y);
    face(kBottom, low, dx, dz, cells.x, cells.z);
    face(kTop, {low.x, high.y, high.z}, dx, -dz, cells.x, cells.z);
    face(kBack, {high.x, low.y, low.z}, -dx, dy, cells.x, cells.y);
    face(kFront, {low.x, low.y, high.z}, dx, dy, cells.x, cells.y);
}

}  // namespace modelpack
