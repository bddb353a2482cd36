// The two still cards on black: STOP between the opening and the main part,
// END after the last scene. Neither depends on its local time. Depends on
// the camera and the sprite drawer.
#include <epoxy/gl.h>

#include "draw2d/sprite_drawer.h"
#include "math/camera.h"
#include "scenes/scenes.h"

void drawStopCard(int64_t) {
    camera.ortho2D();
    glDisable(GL_DEPTH_TEST);
    glColor3ub(255, 255, 255);
    spriteDrawer.drawNamed(272, 268, 0, 0, 256, 64, "STOP.BMP");
    glEnable(GL_DEPTH_TEST);
}

// Drawn with the depth test as the frame left it: the quad lies in front of
// the cleared depth buffer.
void drawEndCard(int64_t) {
    camera.ortho2D();
    spriteDrawer.drawNamed(144, 238, 0, 0, 512, 128, "END.BMP");
}
