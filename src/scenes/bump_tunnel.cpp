// The bump-mapped tunnel: the fluted tunnel lit per pixel by "shaders/bump"
// with a point light that drifts beside the tube, four times slower than
// the scene's clock, and the "T_PHONG.BMP" caption strips over it.
// Depends on the shader library, the fluted tunnel and the caption strips.
#include <epoxy/gl.h>

#include <cmath>

#include "math/vec.h"
#include "scenes/fluted_tunnel.h"
#include "scenes/scenes.h"
#include "scenes/scrolling_strips.h"
#include "shaderlib/shader_library.h"

namespace {

// The light's position as the shader receives it (its height negated).
Vec4 lightPosition(int64_t localTime) {
    const float q = float(localTime / 4);
    const float x = std::cos(q / 600) - 2.5f;
    const float y = 0.5f * std::sin(q / 900) + 1;
    const float z = std::sin(q / 400) - 2.5f;
    return Vec4(x, -y, z, 1);
}

void useBumpProgram(int64_t localTime) {
    const int program = shaderLibrary.find("shaders/bump");
    shaderLibrary.use(program);
    shaderLibrary.setUniform1i(program, "diffuseMap", 0);
    shaderLibrary.setUniform1i(program, "bumpMap", 1);
    shaderLibrary.setUniform4f(program, "eyePos", Vec4(0, 0, 0, 1));
    shaderLibrary.setUniform4f(program, "lightPos", lightPosition(localTime));
}

}  // namespace

void drawBumpTunnelScene(int64_t localTime) {
    glPushMatrix();
    useBumpProgram(localTime);
    drawFlutedTunnel(localTime);
    shaderLibrary.useFixed();
    glPopMatrix();
    drawScrollingStrips(localTime, "T_PHONG.BMP", 2);
}
