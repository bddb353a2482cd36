// Procedural shapes several scenes share, drawn vertex by vertex (through
// gldraw's vertex arrays) into the caller's GL state (matrices, textures,
// blending): a bundle of fifty ribbons wound along a figure of eight, a quad
// with a fixed tangent frame for bump-mapping shaders, and an open box
// textured with a cube map. Stateless. Depends on GL (multitexture through
// libepoxy), gldraw and math/vec.h.
#pragma once
#include <cstdint>

#include "math/vec.h"

// Fifty ribbons of 32 quads, the texture stretched along each ribbon. The
// ribbons' transforms accumulate on the current matrix: bracket the call
// with glPushMatrix / glPopMatrix.
void drawRibbons(int64_t time);
// The same ribbons with the whole texture on every quad.
void drawRibbonsTiled(int64_t time);
// One quad O, O + U, O + U + V, O + V with normal U x V (or +z when the
// edges are parallel), tangent (1, 0, 0) on unit 1 and binormal (0, 1, 0)
// on unit 2; the unit-0 texture repeats twice along each edge.
void drawTangentQuad(Vec3 origin, Vec3 edgeU, Vec3 edgeV);
// Five faces of a box (open towards +z) whose texture coordinates are the
// corners' positions; pushBack 1 moves it 2 units away. Leaves the cube-map
// target enabled.
void drawCubeMappedBox(float halfX, float halfY, float halfZ, unsigned cubeTexture, int pushBack);
