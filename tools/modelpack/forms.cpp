// Abstract forms: the spheres, the torus and its knot, the lumpy sphere, the
// hedgehog, the lava grotto, the rotating sculpture's arm and the abstract
// sculpture.
#include <algorithm>
#include <cmath>

#include "families.h"
#include "procedural.h"
#include "shapes.h"

namespace modelpack {
namespace {

// Pushes every vertex added since `from` away from the origin by the factor
// `scale(direction)`; a function of position, so seam copies stay together.
template <typename Scale>
void displaceRadially(MeshBuilder& mesh, MeshBuilder::Mark from, Scale scale) {
    for (size_t i = from.vertex; i < mesh.vertexCount(); ++i) {
        V3 p = mesh.position(i);
        float r = length(p);
        if (r > 0) mesh.setPosition(i, p * scale(p * (1.0f / r)));
    }
}

// Evenly spread unit directions (a Fibonacci lattice).
V3 spreadDirection(int index, int count) {
    float y = 1 - 2 * (index + 0.5f) / count;
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    float angle = index * kPi * (3 - std::sqrt(5.0f));
    return {r * std::cos(angle), y, r * std::sin(angle)};
}

// A unit vector perpendicular to `d`.
V3 perpendicular(V3 d) {
    V3 helper = std::fabs(d.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
    return normalized(cross(helper, d));
}

// A pointed spike from `base` along `direction`: `sides` triangles, texture v
// 0 at the base and 1 at the tip (the shaders bend spikes by it).
void spike(MeshBuilder& mesh, V3 base, V3 direction, float length, float radius, int sides) {
    V3 a = perpendicular(direction), b = cross(direction, a);
    int tip = mesh.vertex(base + direction * length, {0.5f, 1});
    std::vector<int> rim;
    for (int i = 0; i < sides; ++i) {
        float angle = 2 * kPi * i / sides;
        rim.push_back(mesh.vertex(base + (a * std::cos(angle) + b * std::sin(angle)) * radius,
                                  {static_cast<float>(i) / sides, 0}));
    }
    // The angle turns from a to b, counter-clockwise seen from the tip.
    for (int i = 0; i < sides; ++i) mesh.triangle(rim[i], rim[(i + 1) % sides], tip);
}

}  // namespace

MeshBuilder uvSphere() {
    MeshBuilder mesh;
    mesh.beginRange("BUMP.BWL");
    sphere(mesh, 1.0f, 24, 21, 4, 2);
    return mesh;
}

MeshBuilder ringTorus() {
    MeshBuilder mesh;
    mesh.beginRange("MEX.BMP");
    torus(mesh, 1.0f, 0.35f, 24, 12, 8, 2);
    return mesh;
}

MeshBuilder torusKnot() {
    // The (2, 3) knot on a torus of radii 1 and 0.4, a tube of 6 sides.
    MeshBuilder mesh;
    mesh.beginRange("MEX.BMP");
    const int steps = 60;
    std::vector<V3> path, ups;
    for (int k = 0; k <= steps; ++k) {
        float t = 2 * kPi * k / steps;
        float r = 1 + 0.4f * std::cos(3 * t);
        V3 p{r * std::cos(2 * t), 0.4f * std::sin(3 * t), r * std::sin(2 * t)};
        path.push_back(p);
        // Away from the torus core: periodic, so the loop closes without a twist.
        ups.push_back(p - V3{std::cos(2 * t), 0, std::sin(2 * t)});
    }
    TubeOptions options;
    options.sides = 6;
    options.uRepeats = 1;
    options.vPerUnit = 0.5f;
    options.upAlong = ups;
    tube(mesh, path, std::vector<float>(path.size(), 0.18f), options);
    return mesh;
}

MeshBuilder lumpySphere() {
    MeshBuilder mesh;
    mesh.beginRange("MEX.BMP");
    MeshBuilder::Mark start = mesh.mark();
    sphere(mesh, 1.0f, 24, 21, 4, 2);
    displaceRadially(mesh, start, [](V3 d) { return 1 + 0.3f * proc::fbm3(d.x + 4, d.y + 4, d.z + 4, 8, 3, 0x5417); });
    return mesh;
}

MeshBuilder hedgehog() {
    // A body of radius 0.3 under 630 six-sided spikes reaching radius 0.5.
    MeshBuilder mesh;
    mesh.beginRange("FUNK_U__.PNG");
    sphere(mesh, 0.3f, 24, 16, 4, 2);
    const int spikes = 630;
    for (int k = 0; k < spikes; ++k) {
        V3 d = spreadDirection(k, spikes);
        float reach = 0.17f + 0.03f * proc::hashUnit(k, 0, 0, 0x4E6);
        spike(mesh, d * 0.29f, d, reach + 0.01f, 0.028f, 6);
    }
    return mesh;
}

MeshBuilder grotto() {
    // A chamber seen from inside: a dome down to a ledge just above the lava
    // (the engine draws it at scale 2 with the lava plane at y = -1, that is
    // -0.5 here), the ledge's lip dipping into the lava around a wide hole:
    // a narrow rim along the wall, so the camera, looking 26 to 46 degrees
    // down from (0, 1, 0), sees lava over the lower half of the picture.
    static const ProfilePoint keys[] = {
        {0.12f, 1.0f},   {0.7f, 0.93f},  {1.2f, 0.75f},  {1.55f, 0.45f}, {1.75f, 0.1f},   {1.8f, -0.2f},
        {1.72f, -0.38f}, {1.62f, -0.44f}, {1.52f, -0.46f}, {1.44f, -0.48f}, {1.37f, -0.6f}, {1.33f, -0.95f},
    };
    const int rows = 30, segments = 72;
    std::vector<float> keyAlong{0};
    for (size_t k = 1; k < std::size(keys); ++k)
        keyAlong.push_back(keyAlong.back() + std::hypot(keys[k].radius - keys[k - 1].radius, keys[k].y - keys[k - 1].y));
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rows; ++r) {
        float s = keyAlong.back() * r / rows;
        size_t k = 1;
        while (k + 1 < std::size(keys) && keyAlong[k] < s) ++k;
        float t = (s - keyAlong[k - 1]) / (keyAlong[k] - keyAlong[k - 1]);
        profile.push_back({proc::mix(keys[k - 1].radius, keys[k].radius, t), proc::mix(keys[k - 1].y, keys[k].y, t)});
    }
    MeshBuilder mesh;
    mesh.beginRange("GROT.BWL");
    MeshBuilder::Mark start = mesh.mark();
    lathe(mesh, profile, segments, 8, 1.5f);
    mesh.flip(start);  // seen from inside
    // Rough rock: push the walls in and out, keep the ledge near its height.
    for (size_t i = start.vertex; i < mesh.vertexCount(); ++i) {
        V3 p = mesh.position(i);
        float n = proc::fbm3(p.x * 1.5f + 8, p.y * 1.5f + 8, p.z * 1.5f + 8, 16, 4, 0x6207);
        float wall = proc::smoothstep(-0.5f, -0.3f, p.y);  // 0 on the ledge, 1 up the walls
        float radial = 1 + n * (0.08f + 0.14f * wall);
        mesh.setPosition(i, {p.x * radial, p.y + n * (0.02f + 0.1f * wall), p.z * radial});
    }
    // Fix the centre: the lava level must land at -0.5 after centring.
    mesh.pinBounds({{-2.4f, -1.0f, -2.4f}, {2.4f, 1.0f, 2.4f}});
    return mesh;
}

MeshBuilder sculptureArm() {
    // One arm of a six-armed star: a twisted horn from the hub along +x, a
    // thin spiral wound round it and a small screen on a mount. Two unused
    // vertices keep the hub at the centre of the bounds, so six copies turned
    // 60 degrees apart about y meet at the hub.
    MeshBuilder mesh;
    mesh.beginRange("HZ-00.BMP");
    const int hornSegments = 30, spiralSegments = 39;
    auto hornCentre = [](float s) { return V3{1.75f * s, 0.35f * std::sin(s * kPi) - 0.1f * s, 0.12f * std::sin(s * 2 * kPi)}; };
    auto hornRadius = [](float s) { return 0.2f * (1 - s) * (1 + 0.25f * std::sin(s * 9 * kPi) * s); };
    std::vector<V3> path;
    std::vector<float> radii;
    for (int k = 0; k <= hornSegments; ++k) {
        float s = static_cast<float>(k) / hornSegments;
        path.push_back(hornCentre(s));
        radii.push_back(hornRadius(s));
    }
    TubeOptions horn;
    horn.sides = 12;
    horn.uRepeats = 2;
    horn.vPerUnit = 1.5f;
    horn.capStart = true;
    tube(mesh, path, radii, horn);

    std::vector<V3> spiral;
    for (int k = 0; k <= spiralSegments; ++k) {
        float s = 0.05f + 0.8f * k / spiralSegments;
        float turn = s * 5 * 2 * kPi;
        float r = hornRadius(s) + 0.03f;
        spiral.push_back(hornCentre(s) + V3{0, std::cos(turn) * r, std::sin(turn) * r});
    }
    TubeOptions wire;
    wire.sides = 4;
    wire.uRepeats = 1;
    wire.vPerUnit = 2;
    tube(mesh, spiral, std::vector<float>(spiral.size(), 0.025f), wire);

    // The screen's mount: a post standing on the horn, open at its foot.
    V3 mountFoot = hornCentre(0.45f);
    box(mesh, mountFoot + V3{-0.03f, 0.0f, -0.03f}, mountFoot + V3{0.03f, 0.42f, 0.03f}, 4, kBottom);

    // The screen, facing outwards and up, with its own animated texture.
    mesh.beginRange("01.BMP");
    V3 centre = mountFoot + V3{0.04f, 0.5f, 0};
    // Seen from outside and above, +z is the screen's left.
    V3 left{0, 0, 0.16f}, up = V3{-0.1f, 0.1f, 0} * 1.2f;
    int bottomLeft = mesh.vertex(centre + left - up, {0, 0});
    int bottomRight = mesh.vertex(centre - left - up, {1, 0});
    int topRight = mesh.vertex(centre - left + up, {1, 1});
    int topLeft = mesh.vertex(centre + left + up, {0, 1});
    mesh.quad(bottomLeft, bottomRight, topRight, topLeft);
    mesh.pinBounds({{-1.8f, -1.0f, -0.5f}, {1.8f, 1.0f, 0.5f}});
    return mesh;
}

MeshBuilder abstractSculpture() {
    // A sphere folded into five lobes around and three along, on a stem.
    MeshBuilder mesh;
    mesh.beginRange("8.BMP");
    MeshBuilder::Mark start = mesh.mark();
    sphere(mesh, 1.0f, 48, 46, 6, 3);
    displaceRadially(mesh, start, [](V3 d) {
        float around = std::atan2(d.z, d.x);
        return 1 + 0.35f * std::sin(5 * around + 2 * d.y) * std::cos(3 * std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    });
    return mesh;
}

}  // namespace modelpack
