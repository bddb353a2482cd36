// Buildings: the power plant and the supply depot that stand beside the
// marching column, and the tiled pool basin of the underwater scene.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "families.h"
#include "program/diagnostics.h"
#include "shapes.h"

namespace modelpack {
namespace {

// The texture ranges of these meshes start at fixed faces, so the last part
// of a range takes exactly the faces left: a panel of budget / 2 cells, split
// as evenly as the count allows.
void panelWithFaces(MeshBuilder& mesh, int faces, V3 corner, V3 right, V3 up, float uvPerUnit) {
    if (faces <= 0 || faces % 2 != 0) {
        diagnostics::print("no panel has %d faces", faces);
        std::abort();
    }
    int cells = faces / 2, across = 1;
    for (int k = 1; k * k <= cells; ++k)
        if (cells % k == 0) across = k;
    panel(mesh, corner, right, up, cells / across, across, uvPerUnit);
}

// A wall of `cells` texture repeats along and `floors` up: one picture of
// windows per storey and bay.
void wallOfCells(MeshBuilder& mesh, V3 corner, V3 right, V3 up, int cells, int floors) {
    surface(
        mesh, cells, floors, [=](float u, float v) { return corner + right * u + up * v; },
        [=](float u, float v) { return UV{u * cells, v * floors}; });
}

// Four walls and a flat roof over the rectangle low..high (x, z), each wall
// split into one cell per storey and bay.
void officeBlock(MeshBuilder& mesh, V3 low, V3 high, int baysX, int baysZ, int floors, int roofFaces) {
    V3 dx{high.x - low.x, 0, 0}, dy{0, high.y - low.y, 0}, dz{0, 0, high.z - low.z};
    wallOfCells(mesh, {low.x, low.y, high.z}, dx, dy, baysX, floors);   // front (+z)
    wallOfCells(mesh, {high.x, low.y, low.z}, -dx, dy, baysX, floors);  // back
    wallOfCells(mesh, low, dz, dy, baysZ, floors);                       // left (-x)
    wallOfCells(mesh, {high.x, low.y, high.z}, -dz, dy, baysZ, floors);  // right
    panelWithFaces(mesh, roofFaces, {low.x, high.y, high.z}, dx, -dz, 2);
}

// A half-cylinder roof along z standing on the ground (a Nissen hut), with
// its back end closed by a fan and its front open as a hangar door.
void nissenHut(MeshBuilder& mesh, V3 baseCentreBack, float radius, float length, int segments, int rows) {
    auto point = [=](float u, float v) {
        float angle = u * kPi;
        return baseCentreBack + V3{radius * std::cos(angle), radius * std::sin(angle), length * v};
    };
    auto uv = [=](float u, float v) { return UV{u * radius * kPi * 3, v * length * 3}; };
    surface(mesh, segments, rows, point, uv);
    int centre = mesh.vertex(baseCentreBack, {0.5f, 0});
    std::vector<int> rim;
    for (int i = 0; i <= segments; ++i) {
        float angle = kPi * i / segments;
        rim.push_back(mesh.vertex(baseCentreBack + V3{radius * std::cos(angle), radius * std::sin(angle), 0},
                                  {0.5f + 0.5f * std::cos(angle), std::sin(angle)}));
    }
    for (int i = 0; i < segments; ++i) triangleFacing(mesh, centre, rim[i], rim[i + 1], {0, 0, -1});
}

// A fence of `panels` uprights along each side of the rectangle, facing out.
void fenceAround(MeshBuilder& mesh, float halfX, float halfZ, float ground, float height, int panels) {
    V3 up{0, height, 0};
    panel(mesh, {-halfX, ground, halfZ}, {2 * halfX, 0, 0}, up, panels, 1, 1.5f);   // +z
    panel(mesh, {halfX, ground, -halfZ}, {-2 * halfX, 0, 0}, up, panels, 1, 1.5f);  // -z
    panel(mesh, {-halfX, ground, -halfZ}, {0, 0, 2 * halfZ}, up, panels, 1, 1.5f);  // -x
    panel(mesh, {halfX, ground, halfZ}, {0, 0, -2 * halfZ}, up, panels, 1, 1.5f);   // +x
}

}  // namespace

MeshBuilder powerPlant() {
    // 2.68 tall: drawn at y 0.5 and scale 0.5, its base meets the grass at
    // y -0.17. The show turns it 180 degrees, so -z faces the camera.
    constexpr float ground = -1.34f, top = 1.34f;
    constexpr int plantFaces = 690;
    MeshBuilder mesh;
    mesh.beginRange("TXR.BMP");

    // Cooling tower: a hyperboloid shell, its inside visible over the rim.
    MeshBuilder::Mark tower = mesh.mark();
    const float towerHeight = 2.5f;
    std::vector<ProfilePoint> outside, inside;
    for (int k = 0; k <= 6; ++k) {
        float h = towerHeight * (1 - k / 6.0f);
        float waist = (h - 0.72f * towerHeight) / towerHeight;
        outside.push_back({0.3f + 0.75f * waist * waist, ground + h});
    }
    lathe(mesh, outside, 24, 3, 0.8f);
    for (int k = 0; k <= 2; ++k) {
        float h = towerHeight * (1 - k / 6.0f);
        float waist = (h - 0.72f * towerHeight) / towerHeight;
        inside.push_back({0.26f + 0.75f * waist * waist, ground + h});
    }
    MeshBuilder::Mark inner = mesh.mark();
    lathe(mesh, inside, 24, 3, 0.8f);
    mesh.flip(inner);
    std::vector<ProfilePoint> lip{{inside.front().radius, ground + towerHeight}, {outside.front().radius, ground + towerHeight}};
    lathe(mesh, lip, 24, 3, 0.8f);
    mesh.place(tower, translation({-0.45f, 0, 0.55f}));

    // Chimney reaching the top of the bounds.
    MeshBuilder::Mark chimney = mesh.mark();
    lathe(mesh, {{0.06f, top}, {0.08f, ground + 1.2f}, {0.1f, ground}}, 12, 1, 1.5f);
    mesh.place(chimney, translation({0.8f, 0, 0.95f}));

    // Turbine hall and boiler house.
    box(mesh, {-0.2f, ground, -1.2f}, {1.15f, ground + 0.7f, 0.25f}, 1.0f, kBottom, {3, 2, 3});
    box(mesh, {-1.15f, ground, -1.2f}, {-0.3f, ground + 1.05f, -0.35f}, 1.0f, kBottom, {2, 3, 2});
    // A steam pipe from the boiler house to the tower.
    TubeOptions pipe;
    pipe.sides = 6;
    pipe.vPerUnit = 2;
    tube(mesh, {{-0.7f, ground + 0.8f, -0.35f}, {-0.7f, ground + 0.8f, -0.1f}, {-0.55f, ground + 0.6f, 0.05f}},
         {0.05f, 0.05f, 0.05f}, pipe);

    // The concrete apron under it all takes the rest of the range's faces.
    panelWithFaces(mesh, plantFaces - static_cast<int>(mesh.faceCount()), {-1.25f, ground + 0.02f, 1.35f},
                   {2.5f, 0, 0}, {0, 0, -2.7f}, 1.5f);

    mesh.beginRange("ZABOR.BMP");
    fenceAround(mesh, 1.28f, 1.38f, ground, 0.24f, 3);
    mesh.pinBounds({{-1.3f, ground, -1.4f}, {1.3f, top, 1.4f}});
    return mesh;
}

MeshBuilder supplyDepot() {
    // 0.68 tall: drawn at y 0 and scale 0.5, its base meets the grass.
    constexpr float ground = -0.34f, top = 0.34f, slab = ground + 0.02f;
    MeshBuilder mesh;

    mesh.beginRange("ASF.BWL");  // 78 faces: the yard, its top in 7 x 5 cells
    panel(mesh, {-0.9f, slab, 1.1f}, {1.8f, 0, 0}, {0, 0, -2.2f}, 7, 5, 2.5f);
    box(mesh, {-0.9f, ground, -1.1f}, {0.9f, slab, 1.1f}, 2.5f, kBottom | kTop);

    mesh.beginRange("RCWALL03.BMP");  // 36 faces: a bunker and two blocks
    box(mesh, {0.2f, slab, 0.45f}, {0.75f, slab + 0.2f, 1.0f}, 3);
    box(mesh, {-0.2f, slab, 0.3f}, {0.0f, slab + 0.1f, 0.5f}, 3);
    box(mesh, {-0.2f, slab, -0.1f}, {0.05f, slab + 0.12f, 0.15f}, 3);

    mesh.beginRange("RCWALL00.BMP");  // 122 faces: two office blocks
    officeBlock(mesh, {-0.85f, slab, 0.45f}, {-0.3f, slab + 0.3f, 1.0f}, 3, 2, 2, 10);    // 40 + 10
    officeBlock(mesh, {-0.85f, slab, -1.0f}, {-0.35f, slab + 0.45f, 0.2f}, 2, 3, 3, 12);  // 60 + 12

    mesh.beginRange("RCWALL01.BMP");  // 171 faces: a Nissen hut, its front open
    nissenHut(mesh, {0.45f, slab, -1.0f}, 0.28f, 1.25f, 19, 4);
    mesh.pinBounds({{-0.9f, ground, -1.1f}, {0.9f, top, 1.1f}});
    return mesh;
}

MeshBuilder poolBasin() {
    // The show stands it on its side (x up, scale 7, just below the water
    // quad): a tiled floor, inner walls, a rim and outer walls, 48 faces.
    constexpr float outer = 0.55f, inner = 0.45f, rim = 0.12f, floor = -0.12f;
    constexpr float tiles = 5.0f;  // texture repeats per unit
    MeshBuilder mesh;
    mesh.beginRange("WOOD.BMP");
    panel(mesh, {-inner, floor, inner}, {2 * inner, 0, 0}, {0, 0, -2 * inner}, 4, 2, tiles);
    V3 depth{0, rim - floor, 0};
    // Inner walls face the middle of the pool.
    panel(mesh, {inner, floor, inner}, {-2 * inner, 0, 0}, depth, 2, 1, tiles);
    panel(mesh, {-inner, floor, -inner}, {2 * inner, 0, 0}, depth, 2, 1, tiles);
    panel(mesh, {-inner, floor, inner}, {0, 0, -2 * inner}, depth, 2, 1, tiles);
    panel(mesh, {inner, floor, -inner}, {0, 0, 2 * inner}, depth, 2, 1, tiles);
    // The rim: four trapezoids between the inner and outer edges.
    const V3 innerCorner[4] = {{-inner, rim, inner}, {inner, rim, inner}, {inner, rim, -inner}, {-inner, rim, -inner}};
    const V3 outerCorner[4] = {{-outer, rim, outer}, {outer, rim, outer}, {outer, rim, -outer}, {-outer, rim, -outer}};
    for (int k = 0; k < 4; ++k) {
        auto at = [&](V3 p) { return mesh.vertex(p, {(p.x + outer) * tiles, (p.z + outer) * tiles}); };
        int a = at(outerCorner[k]), b = at(outerCorner[(k + 1) % 4]);
        int c = at(innerCorner[(k + 1) % 4]), d = at(innerCorner[k]);
        triangleFacing(mesh, a, b, c, {0, 1, 0});
        triangleFacing(mesh, a, c, d, {0, 1, 0});
    }
    box(mesh, {-outer, floor, -outer}, {outer, rim, outer}, tiles, kTop | kBottom);
    return mesh;
}

}  // namespace modelpack
