/*
 * Draws one ribbon shape in a pushed matrix; the y shift applies in scaled units.
 */
#include "scenes/ribbon_bundles.h"

#include <epoxy/gl.h>

void drawRibbonBundle(RibbonShape shape, int64_t time, Vec3 scale, float shiftY) {
    glPushMatrix();
    glScalef(scale.x, scale.y, scale.z);
    glTranslatef(0, shiftY, 0);
    shape(time);
    glPopMatrix();
}
