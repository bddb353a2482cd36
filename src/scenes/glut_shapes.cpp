#include "scenes/glut_shapes.h"

#include <GL/freeglut.h>

#include "platform/glut.h"

void drawSolidSphere(double radius, int slices, int stacks) {
    platform::initGlutOnce();
    glutSolidSphere(radius, slices, stacks);
}

void drawSolidDodecahedron() {
    platform::initGlutOnce();
    glutSolidDodecahedron();
}
