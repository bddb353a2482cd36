// The solid sphere and dodecahedron a few scenes draw, built exactly as the
// GLUT library builds its glutSolidSphere and glutSolidDodecahedron (the
// same vertices, normals, counter-clockwise winding and triangle order), so
// the frames those scenes drew with GLUT stay as they were. Each shape is
// generated once (the sphere once per slices and stacks) and kept, and drawn
// from client-side vertex arrays in one draw call; like GLUT, a draw leaves
// the vertex and normal arrays disabled. Depends on GL and a current context.
#pragma once

// A sphere of `radius` about the origin, `slices` around the z axis and
// `stacks` from +z to -z; normals, no texture coordinates. A negative radius
// mirrors it through the origin. Fewer than 1 slice or 2 stacks draw nothing.
void drawSolidSphere(double radius, int slices, int stacks);
// A dodecahedron about the origin, circumradius sqrt(3), with flat normals.
void drawSolidDodecahedron();
