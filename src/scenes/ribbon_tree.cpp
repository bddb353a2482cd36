// Ribbon tree: three mirrored bundles of ribbons, each carrying the fir-tree
// picture "ELO4KA.BWL" stretched along its length, swirl additively over
// black under the "T_BARS.BMP" captions. No camera is set: the bundles are
// drawn with the flat projection the caption strips leave behind every
// frame and the frame's own modelview. The picture depends on the local
// time alone. Depends on the texture bank, the ribbon shapes and bundles and
// the caption strips.
#include <epoxy/gl.h>

#include "assets/texture_bank.h"
#include "meshes/shapes.h"
#include "scenes/ribbon_bundles.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"

void drawRibbonTree(int64_t localTime) {
    glPushMatrix();
    glScalef(2, 2, 2);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glColor3ub(255, 255, 255);
    textureBank.bind(textureBank.find("ELO4KA.BWL"));

    drawRibbonBundle(drawRibbons, localTime, {-0.2f, -0.2f, -0.2f}, -0.5f);
    drawRibbonBundle(drawRibbons, localTime, {0.3f, -0.3f, -0.3f}, 0.5f);
    drawRibbonBundle(drawRibbons, localTime, {-0.2f, 0.2f, -0.2f}, 0);

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPopMatrix();
    glColor3ub(255, 255, 255);
    drawScrollingStrips(localTime, "T_BARS.BMP", 4);
}
