#include "platform/glut.h"

#include <GL/freeglut.h>

namespace platform {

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

}  // namespace platform
