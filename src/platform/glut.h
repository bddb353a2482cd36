// freeglut on the engine's own GL context: its solid shapes (drawn by a few
// scenes) and its bitmap fonts (the viewer's overlay) need glutInit once per
// process, but no GLUT window. Depends on freeglut only.
#pragma once

namespace platform {

// glutInit, once per process; every GLUT call goes after it.
void initGlutOnce();

}  // namespace platform
