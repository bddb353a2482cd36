// The old-film frame of the first 37 seconds: begin() sends all drawing into
// the 512 x 512 render target; end() draws that picture over the screen
// through "shaders/oldfilm" with the scratch and blip textures.
#include <epoxy/gl.h>

#include "assets/texture_bank.h"
#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"
#include "gldraw/vertex_arrays.h"
#include "math/camera.h"
#include "scenes/scenes.h"
#include "shaderlib/shader_library.h"

void OldFilm::begin() {
    glViewport(0, 0, 512, 512);
    glBindTexture(GL_TEXTURE_2D, 0);  // the target's own texture must not be bound while drawn into
    renderTarget.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
}

void OldFilm::end(int64_t demoTime) {
    renderTarget.unbind();
    glPopMatrix();
    frameTarget::restoreViewport();
    camera.ortho2D();
    const int program = shaderLibrary.find("shaders/oldfilm");
    shaderLibrary.use(program);

    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, renderTexture);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    textureBank.bind(textureBank.find("SCRATCH.BMP"));
    glActiveTextureARB(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_2D);
    textureBank.bind(textureBank.find("BLIPS.BMP"));

    shaderLibrary.setUniform1i(program, "mainTex", 0);
    shaderLibrary.setUniform1i(program, "scratchTex", 1);
    shaderLibrary.setUniform1i(program, "blipTex", 2);
    shaderLibrary.setUniform1f(program, "time", float(demoTime) * 0.001f);

    glColor3ub(255, 255, 255);
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const float texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    vertexArrays::begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB})
            vertexArrays::multiTexCoord(unit, texCoords[i][0], texCoords[i][1]);
        vertexArrays::vertex(corners[i][0], corners[i][1]);
    }
    vertexArrays::end();
    shaderLibrary.useFixed();
    textureBank.dropUnits1And2();
}
