// GLUT's solid shapes drawn on the engine's own GL context; every scene that
// wants a GLUT shape goes through these functions, which initialise freeglut
// once first. Depends on freeglut, platform/glut.h and a current GL context.
#pragma once

// glutSolidSphere: normals, no texture coordinates, centred on the origin.
void drawSolidSphere(double radius, int slices, int stacks);
// glutSolidDodecahedron: GLUT's dodecahedron (circumradius sqrt(3)).
void drawSolidDodecahedron();
