// Machines: the attack helicopter in two rotor positions (the show blends
// them for the spinning rotor) and the ship.
#include <cmath>

#include "families.h"
#include "shapes.h"

namespace modelpack {
namespace {

// Rings along +z about the centre line (x = 0), a pointing up.
Ring sectionAt(float z, float y, float halfHeight, float halfWidth, float v) {
    return {{0, y, z}, {0, 1, 0}, {-1, 0, 0}, halfHeight, halfWidth, v};
}

// A flat blade about `hub` in the xz plane, pointing at `angle` from +x,
// with a slight pitch so it shows from above and below.
void blade(MeshBuilder& mesh, V3 hub, float angle, float length, float width, float thickness) {
    MeshBuilder::Mark start = mesh.mark();
    box(mesh, {0, -thickness / 2, -width / 2}, {length, thickness / 2, width / 2}, 8);
    mesh.place(start, translation(hub) * rotationY(angle) * rotationX(radians(8)));
}

}  // namespace

MeshBuilder helicopter(int rotorPosition) {
    // Nose towards -z (the show turns it 180 degrees to fly towards +z),
    // modelled 0.42 long with a main rotor of radius 0.17, then enlarged by
    // kSize: at the show's scale 2.5 it is about 1.5 long beside soldiers
    // 0.34 tall, and neighbouring flyers (1 apart sideways) keep their rotors
    // clear. The second position turns each rotor by one blade spacing, so a
    // blend between the two frames sweeps the blades round.
    constexpr float kSize = 1.4f;
    MeshBuilder mesh;
    mesh.beginRange("MI24.BWL");
    LoftOptions hull;
    hull.sides = 12;
    hull.uSpan = 2;
    hull.capEnd = true;
    loft(mesh,
         {sectionAt(-0.2f, -0.01f, 0.0f, 0.0f, 0), sectionAt(-0.185f, -0.008f, 0.022f, 0.018f, 0.1f),
          sectionAt(-0.15f, 0.0f, 0.04f, 0.028f, 0.3f), sectionAt(-0.1f, 0.01f, 0.05f, 0.04f, 0.6f),
          sectionAt(-0.02f, 0.012f, 0.052f, 0.045f, 1.0f), sectionAt(0.05f, 0.012f, 0.045f, 0.04f, 1.4f),
          sectionAt(0.09f, 0.02f, 0.022f, 0.018f, 1.7f), sectionAt(0.17f, 0.03f, 0.013f, 0.011f, 2.1f),
          sectionAt(0.215f, 0.035f, 0.01f, 0.008f, 2.4f)},
         hull);

    // Two cockpit bubbles, stepped, gunner in front.
    LoftOptions canopy;
    canopy.sides = 6;
    canopy.capStart = true;
    for (float z : {-0.15f, -0.1f}) {
        float lift = z < -0.12f ? 0.02f : 0.035f;
        loft(mesh,
             {sectionAt(z - 0.025f, lift, 0.012f, 0.02f, 0), sectionAt(z, lift + 0.012f, 0.018f, 0.024f, 0.5f),
              sectionAt(z + 0.025f, lift + 0.005f, 0.0f, 0.0f, 1)},
             canopy);
    }

    // Engines on either side of the rotor mast.
    LoftOptions engine;
    engine.sides = 7;
    engine.capStart = engine.capEnd = true;
    for (float x : {-0.03f, 0.03f}) {
        MeshBuilder::Mark start = mesh.mark();
        loft(mesh, {sectionAt(-0.07f, 0.06f, 0.016f, 0.016f, 0), sectionAt(0.06f, 0.06f, 0.018f, 0.018f, 1)}, engine);
        mesh.place(start, translation({x, 0, 0}));
    }

    // Stub wings with a slight droop, and the tail fin.
    box(mesh, {-0.13f, -0.005f, -0.02f}, {0.13f, 0.003f, 0.03f}, 6);
    box(mesh, {-0.004f, 0.035f, 0.185f}, {0.004f, 0.1f, 0.215f}, 6);

    // Rotor mast and hub.
    LoftOptions mast;
    mast.sides = 7;
    mast.capEnd = true;
    loft(mesh, {{{0, 0.06f, 0}, {1, 0, 0}, {0, 0, -1}, 0.012f, 0.012f, 0}, {{0, 0.095f, 0}, {1, 0, 0}, {0, 0, -1}, 0.012f, 0.012f, 1}},
         mast);

    const float mainTurn = rotorPosition * 2 * kPi / 5;
    for (int k = 0; k < 5; ++k) blade(mesh, {0, 0.095f, 0}, mainTurn + 2 * kPi * k / 5, 0.17f, 0.012f, 0.003f);

    // Tail rotor on the fin's right, spinning in the yz plane.
    const float tailTurn = rotorPosition * 2 * kPi / 3;
    for (int k = 0; k < 3; ++k) {
        MeshBuilder::Mark start = mesh.mark();
        box(mesh, {-0.002f, -0.004f, 0}, {0.002f, 0.004f, 0.045f}, 8);
        mesh.place(start, translation({0.01f, 0.08f, 0.2f}) * rotationX(tailTurn + 2 * kPi * k / 3));
    }

    // The blurred rotor disc: a decagon under the blades, drawn translucent.
    mesh.beginRange("");
    const float discY = 0.093f, discRadius = 0.17f;
    int centre = mesh.vertex({0, discY, 0}, {0.5f, 0.5f});
    std::vector<int> rim;
    for (int k = 0; k <= 10; ++k) {
        float angle = 2 * kPi * k / 10;
        rim.push_back(mesh.vertex({discRadius * std::cos(angle), discY, discRadius * std::sin(angle)},
                                  {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}));
    }
    for (int k = 0; k < 10; ++k) triangleFacing(mesh, centre, rim[k], rim[k + 1], {0, 1, 0});

    mesh.place({0, 0}, scaling(kSize));
    // Both positions share these bounds: the blades' reach in every direction.
    mesh.pinBounds({V3{-0.2f, -0.04f, -0.26f} * kSize, V3{0.2f, 0.14f, 0.26f} * kSize});
    return mesh;
}

MeshBuilder snowShip() {
    // A small icebreaker, bow towards -z: a lofted hull, a deck, a
    // superstructure of stacked blocks and masts, and its funnel in the
    // second texture.
    MeshBuilder mesh;
    mesh.beginRange("SHIP.BMP");
    const int stations = 64, around = 24;
    const float length = 4.0f;
    // Hull: u from the port gunwale under the keel to the starboard gunwale.
    auto hullPoint = [&](float u, float v) {
        float z = (v - 0.5f) * length;
        float bow = std::max(0.0f, (-z - 1.2f) / 0.8f);  // 0 amidships, 1 at the stem
        float stern = std::max(0.0f, (z - 1.5f) / 0.5f);
        float beam = 0.45f * (1 - bow * bow * 0.97f) * (1 - 0.25f * stern);
        float depth = 0.35f * (1 - 0.3f * bow);
        float angle = kPi * u;  // 0 port, pi starboard
        return V3{-beam * std::cos(angle), 0.2f * bow - depth * std::sin(angle), z};
    };
    surface(mesh, around, stations, hullPoint, [&](float u, float v) { return UV{u * 2, v * 8}; });
    // Deck over the hull's top edge.
    auto deckPoint = [&](float u, float v) {
        V3 port = hullPoint(0, v), starboard = hullPoint(1, v);
        return lerp(starboard, port, u);
    };
    surface(mesh, 8, stations, deckPoint, [&](float u, float v) { return UV{u, v * 8}; });
    // Stern transom closing the hull.
    int middle = mesh.vertex(hullPoint(0.5f, 1) * 0.5f + (hullPoint(0, 1) + hullPoint(1, 1)) * 0.25f, {0.5f, 0.5f});
    std::vector<int> rim;
    for (int i = 0; i <= around; ++i) rim.push_back(mesh.vertex(hullPoint(static_cast<float>(i) / around, 1), {i / 24.0f, 0}));
    for (int i = 0; i < around; ++i) triangleFacing(mesh, middle, rim[i], rim[i + 1], {0, 0, 1});
    // Superstructure: stacked decks and the bridge.
    box(mesh, {-0.35f, 0.0f, -0.2f}, {0.35f, 0.25f, 0.9f}, 2, kBottom, {4, 2, 5});
    box(mesh, {-0.3f, 0.25f, -0.1f}, {0.3f, 0.45f, 0.5f}, 2, kBottom, {4, 2, 3});
    LoftOptions mast;
    mast.sides = 6;
    for (float z : {-0.9f, 0.0f}) {
        MeshBuilder::Mark start = mesh.mark();
        loft(mesh, {{{0, 0.0f, 0}, {1, 0, 0}, {0, 0, -1}, 0.03f, 0.03f, 0}, {{0, 1.0f, 0}, {1, 0, 0}, {0, 0, -1}, 0.02f, 0.02f, 2}},
             mast);
        mesh.place(start, translation({0, 0, z}));
    }

    mesh.beginRange("SHIP2.BMP");
    MeshBuilder::Mark funnel = mesh.mark();
    lathe(mesh, {{0.16f, 0.95f}, {0.17f, 0.8f}, {0.185f, 0.6f}, {0.2f, 0.4f}, {0.2f, 0.2f}, {0.2f, 0.0f}}, 18, 2, 1);
    mesh.place(funnel, translation({0, 0.45f, 0.7f}));
    return mesh;
}

}  // namespace modelpack
