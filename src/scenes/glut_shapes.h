// GLUT's solid shapes drawn on the engine's own GL context. freeglut needs
// glutInit before any shape call but no GLUT window, so the first call here
// initialises it once; every scene that wants a GLUT shape goes through
// these functions. Depends on freeglut and a current GL context.
#pragma once

// glutInit, once per process; also for GLUT's bitmap fonts.
void initGlutOnce();

// glutSolidSphere: normals, no texture coordinates, centred on the origin.
void drawSolidSphere(double radius, int slices, int stacks);
// glutSolidDodecahedron: GLUT's dodecahedron (circumradius sqrt(3)).
void drawSolidDodecahedron();
