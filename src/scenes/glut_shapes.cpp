#include "scenes/glut_shapes.h"

#include <GL/freeglut.h>

// glutInit wants argc/argv; GLUT gets a neutral program name and no options.
void initGlutOnce() {
    static bool initialised = false;
    if (initialised) return;
    int argc = 1;
    char name[] = "veltrano";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    initialised = true;
}

void drawSolidSphere(double radius, int slices, int stacks) {
    initGlutOnce();
    glutSolidSphere(radius, slices, stacks);
}

void drawSolidDodecahedron() {
    initGlutOnce();
    glutSolidDodecahedron();
}
