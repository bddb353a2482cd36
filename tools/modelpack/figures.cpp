// Figures: the marching soldier in five walk key frames and the fish in
// three swimming poses. Every frame of a family comes from the same code
// with other joint angles, so vertex numbering and faces are identical.
#include <cmath>

#include "families.h"
#include "shapes.h"

namespace modelpack {
namespace {

// Regions of the soldier's uniform atlas PEH.BMP (256 x 128, a BMP, so v = 0
// is the picture's bottom row): jacket left half, helmet and face top right,
// trousers bottom right with boots at the very bottom.
struct AtlasArea {
    float u0, u1, v0, v1;
};
constexpr AtlasArea kJacket{0.02f, 0.48f, 0.05f, 0.98f};
constexpr AtlasArea kHelmet{0.51f, 0.74f, 0.55f, 0.95f};
constexpr AtlasArea kFace{0.75f, 1.0f, 0.5f, 1.0f};
constexpr AtlasArea kTrousers{0.51f, 0.99f, 0.2f, 0.49f};
constexpr AtlasArea kBoots{0.52f, 0.98f, 0.02f, 0.17f};
constexpr float kBeltV = 0.5f;  // picture rows 58..69

// A frame for rings travelling along `direction`, its a axis as close to
// `hint` as possible (a x b = direction).
Ring ringAt(V3 centre, V3 direction, V3 hint, float radiusA, float radiusB, float v) {
    V3 t = normalized(direction);
    V3 a = normalized(hint - t * dot(hint, t));
    return {centre, a, cross(t, a), radiusA, radiusB, v};
}

LoftOptions atlasLoft(const AtlasArea& area, int sides, float startAngle) {
    LoftOptions options;
    options.sides = sides;
    options.startAngle = startAngle;
    options.uStart = area.u0;
    options.uSpan = area.u1 - area.u0;
    options.capCentre = {(area.u0 + area.u1) / 2, (area.v0 + area.v1) / 2};
    return options;
}

float atlasV(const AtlasArea& area, float t) { return area.v0 + (area.v1 - area.v0) * t; }

// Rotation about x by `angle` of a downward direction: positive swings it
// forwards (+z).
V3 swungDown(float angle) { return {0, -std::cos(angle), std::sin(angle)}; }

struct LimbPose {
    float swing = 0;  // at the hip or shoulder, radians, positive forwards
    float bend = 0;   // at the knee (backwards) or elbow (forwards)
};

void leg(MeshBuilder& mesh, V3 hip, LimbPose pose) {
    V3 thigh = swungDown(pose.swing), shin = swungDown(pose.swing - pose.bend);
    V3 knee = hip + thigh * 0.95f, ankle = knee + shin * 0.85f;
    V3 side{1, 0, 0};
    // Trousers down to the ankle; the boot's rings follow the foot.
    loft(mesh,
         {ringAt(hip, thigh, side, 0.2f, 0.2f, kTrousers.v1), ringAt(knee, thigh + shin, side, 0.15f, 0.15f, atlasV(kTrousers, 0.5f)),
          ringAt(ankle, shin, side, 0.12f, 0.12f, kTrousers.v0)},
         atlasLoft(kTrousers, 6, 0));
    V3 footForward = normalized(cross(side, shin)) * -1.0f;  // perpendicular to the shin, towards +z
    V3 heel = ankle - footForward * 0.12f + shin * 0.08f, toe = ankle + footForward * 0.36f + shin * 0.1f;
    LoftOptions boot = atlasLoft(kBoots, 4, kPi / 4);
    boot.capStart = boot.capEnd = true;
    loft(mesh,
         {ringAt(heel, footForward, side, 0.14f, 0.13f, kBoots.v0), ringAt(toe, footForward, side, 0.12f, 0.12f, kBoots.v1)},
         boot);
}

void arm(MeshBuilder& mesh, V3 shoulder, float splay, LimbPose pose) {
    V3 upper = normalized(swungDown(pose.swing) + V3{splay, 0, 0});
    V3 lower = normalized(swungDown(pose.swing + pose.bend) + V3{splay, 0, 0});
    V3 elbow = shoulder + upper * 0.75f, wrist = elbow + lower * 0.7f, knuckles = wrist + lower * 0.22f;
    V3 side{1, 0, 0};
    loft(mesh,
         {ringAt(shoulder, upper, side, 0.14f, 0.14f, atlasV(kJacket, 0.9f)),
          ringAt(elbow, upper + lower, side, 0.12f, 0.12f, atlasV(kJacket, 0.6f)),
          ringAt(wrist, lower, side, 0.1f, 0.1f, atlasV(kJacket, 0.3f)), ringAt(knuckles, lower, side, 0.0f, 0.0f, atlasV(kJacket, 0.25f))},
         atlasLoft(kJacket, 6, 0));
}

void torsoAndHead(MeshBuilder& mesh) {
    // Rings climb the body: a points forwards (+z), b to the side, angle 0
    // at the front; starting at the back puts the jacket's buckle in front.
    V3 up{0, 1, 0}, front{0, 0, 1};
    auto ring = [&](float y, float depth, float width, float v) { return ringAt({0, y, 0}, up, front, depth, width, v); };
    loft(mesh,
         {ring(1.9f, 0.25f, 0.4f, atlasV(kJacket, 0.3f)), ring(2.12f, 0.25f, 0.39f, kBeltV - 0.045f),
          ring(2.3f, 0.26f, 0.4f, kBeltV + 0.045f), ring(2.85f, 0.3f, 0.47f, atlasV(kJacket, 0.8f)),
          ring(3.25f, 0.26f, 0.5f, atlasV(kJacket, 0.95f)), ring(3.42f, 0.11f, 0.13f, kJacket.v1)},
         atlasLoft(kJacket, 8, -kPi));
    loft(mesh, {ring(3.4f, 0.13f, 0.13f, 0.55f), ring(3.68f, 0.22f, 0.2f, 0.75f), ring(3.92f, 0.2f, 0.19f, 0.92f)},
         atlasLoft(kFace, 8, -kPi));
    LoftOptions helmet = atlasLoft(kHelmet, 8, -kPi);
    loft(mesh,
         {ring(3.84f, 0.3f, 0.29f, kHelmet.v0), ring(4.0f, 0.26f, 0.25f, atlasV(kHelmet, 0.4f)),
          ring(4.14f, 0.16f, 0.15f, atlasV(kHelmet, 0.8f)), ring(4.19f, 0.0f, 0.0f, kHelmet.v1)},
         helmet);
}

// The rifle slung across the back, muzzle over the right shoulder.
void rifle(MeshBuilder& mesh) {
    V3 butt{0.32f, 2.3f, -0.33f}, grip{0.05f, 2.75f, -0.33f}, muzzle{-0.42f, 3.6f, -0.33f};
    V3 along = normalized(muzzle - butt), back{0, 0, -1};
    LoftOptions options = atlasLoft(kBoots, 4, kPi / 4);
    options.capStart = options.capEnd = true;
    loft(mesh,
         {ringAt(butt, along, back, 0.04f, 0.09f, kBoots.v0), ringAt(grip, along, back, 0.035f, 0.05f, atlasV(kBoots, 0.4f)),
          ringAt(muzzle, along, back, 0.02f, 0.02f, kBoots.v1)},
         options);
}

}  // namespace

MeshBuilder soldier(int frame) {
    // One stride per cycle: the legs swing opposite each other, a knee bends
    // while its leg swings forwards, the arms swing against the legs.
    const float phase = 2 * kPi * frame / kSoldierFrames;
    const float swing = radians(28) * std::sin(phase);
    auto kneeBend = [](float legPhase) { return radians(6) + radians(40) * std::max(0.0f, std::cos(legPhase)); };
    MeshBuilder mesh;
    mesh.beginRange("PEH.BMP");
    torsoAndHead(mesh);
    leg(mesh, {0.22f, 1.98f, 0}, {swing, kneeBend(phase)});
    leg(mesh, {-0.22f, 1.98f, 0}, {-swing, kneeBend(phase + kPi)});
    arm(mesh, {0.56f, 3.2f, 0}, 0.12f, {-0.8f * swing, radians(20)});
    arm(mesh, {-0.56f, 3.2f, 0}, -0.12f, {0.8f * swing, radians(20)});
    rifle(mesh);

    // About 4.25 tall: at scale 0.08 the lowest sole touches the grass at
    // y -0.17. Every frame shares the same bounds, so blends do not jump.
    constexpr float halfHeight = 2.125f, halfWidth = 1.3f;
    Bounds body = mesh.bounds();
    mesh.place({0, 0}, translation({0, -halfHeight - body.low.y, 0}));
    mesh.pinBounds({{-halfWidth, -halfHeight, -halfWidth}, {halfWidth, halfHeight, halfWidth}});
    return mesh;
}

MeshBuilder fish(int pose) {
    // A fish swimming along +x, 2 long, its body bending sideways from the
    // head back (pose 0 left, 1 straight, 2 right), with a forked tail fin
    // and a dorsal fin.
    const float bend = 0.35f * (pose - 1);
    auto spine = [&](float s) {  // s = 0 at the tail, 1 at the nose
        float tail = (1 - s) * (1 - s);
        return V3{2 * s - 1, 0, bend * tail};
    };
    auto girth = [](float s) { return 0.32f * std::pow(std::sin(kPi * (0.08f + 0.92f * s)), 0.7f) + 0.02f; };
    const int rows = 12;
    std::vector<V3> path;
    std::vector<float> radii;
    for (int k = 0; k <= rows; ++k) {
        float s = static_cast<float>(k) / rows;
        path.push_back(spine(s));
        radii.push_back(k == rows ? 0.0f : girth(s));
    }
    MeshBuilder mesh;
    mesh.beginRange("RIBA.BMP");
    TubeOptions body;
    body.sides = 16;
    body.vPerUnit = 0.5f;
    body.roundness = 0.55f;
    body.capStart = true;
    tube(mesh, path, radii, body);

    // Fins: thin two-sided fans, so they show from either side.
    auto fin = [&](V3 root, std::vector<V3> edge, V3 side) {
        for (V3 facing : {side, -side}) {
            int centre = mesh.vertex(root, {0, 0});
            std::vector<int> rim;
            for (size_t k = 0; k < edge.size(); ++k)
                rim.push_back(mesh.vertex(edge[k], {1, static_cast<float>(k) / (edge.size() - 1)}));
            for (size_t k = 0; k + 1 < rim.size(); ++k) triangleFacing(mesh, centre, rim[k], rim[k + 1], facing);
        }
    };
    V3 tail = spine(0), sway{0, 0, bend * 0.6f};
    fin(tail, {tail + V3{-0.35f, 0.35f, 0} + sway, tail + V3{-0.2f, 0.1f, 0} + sway, tail + V3{-0.15f, 0, 0} + sway,
               tail + V3{-0.2f, -0.1f, 0} + sway, tail + V3{-0.35f, -0.35f, 0} + sway},
        {0, 0, 1});
    V3 back = spine(0.55f) + V3{0, 0.3f, 0};
    fin(back, {back + V3{-0.35f, 0.02f, 0}, back + V3{-0.15f, 0.2f, 0}, back + V3{0.12f, 0.02f, 0}}, {0, 0, 1});
    return mesh;
}

}  // namespace modelpack
