/*
 * Snapshots, once the start-up has finished, the GL fixed-function state the engine touches, every
 * texture unit's bindings, environment, coordinate array and matrix, plus the frame state and the
 * camera's near plane, into one static record; restoreStartState writes it back value by value.
 * Reading and writing a unit both switch the active and client units, so each pass puts the kept
 * active units and matrix mode back after its unit loop.
 */
#include "app/start_state.h"

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "frame/frame_state.h"
#include "math/camera.h"

namespace {

using Matrix = std::array<GLfloat, 16>;
using Vec4 = std::array<GLfloat, 4>;

constexpr GLenum kCapabilities[] = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_FOG, GL_SCISSOR_TEST, GL_ALPHA_TEST};
// Index i of this list and the next names the same target, so a unit's enabled[i] and bound[i]
// refer to one texture target.
constexpr GLenum kUnitTargets[] = {GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP};
constexpr GLenum kUnitBindings[] = {GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_3D, GL_TEXTURE_BINDING_CUBE_MAP};
constexpr GLenum kArrays[] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};

struct UnitState {
    GLboolean enabled[3];
    GLint bound[3];
    GLint environment;
    GLboolean coordinateArray;
    Matrix matrix;
};

// kept stays false until keepStartState has filled every field, so an unfilled record is never
// applied.
struct StartState {
    bool kept = false;
    GLboolean capabilities[std::size(kCapabilities)];
    GLboolean arrays[std::size(kArrays)];
    std::vector<UnitState> units;  // the fixed-function texture units
    GLint activeUnit, clientUnit, matrixMode, program;
    Matrix modelview, projection;
    GLint blend[4];  // source and destination, colour and alpha
    GLint equation[2];
    GLint alphaFunction, depthFunction, frontFace, shadeModel, fogMode;
    GLfloat alphaReference, fogDensity, fogStart, fogEnd;
    Vec4 fogColour;
    GLboolean colourMask[4], depthMask;
    FrameState frame;
    float nearPlane;  // the far plane is the pre-roll's to set
};

StartState start;

// The value starts at 0, which is what is returned if the query writes nothing.
GLint integer(GLenum query) {
    GLint value = 0;
    glGetIntegerv(query, &value);
    return value;
}

GLfloat number(GLenum query) {
    GLfloat value = 0;
    glGetFloatv(query, &value);
    return value;
}

void setCapability(GLenum capability, GLboolean on) { on ? glEnable(capability) : glDisable(capability); }
void setArray(GLenum array, GLboolean on) { on ? glEnableClientState(array) : glDisableClientState(array); }

// Leaves this unit active for both glActiveTexture and glClientActiveTexture; the caller restores
// the active units.
UnitState readUnit(int unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // Value-initialised so the record holds zeros before each field is read.
    UnitState u{};
    for (size_t i = 0; i < std::size(kUnitTargets); ++i) {
        u.enabled[i] = glIsEnabled(kUnitTargets[i]);
        u.bound[i] = integer(kUnitBindings[i]);
    }
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &u.environment);
    u.coordinateArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    glGetFloatv(GL_TEXTURE_MATRIX, u.matrix.data());
    return u;
}

void applyUnit(int unit, const UnitState& u) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
    for (size_t i = 0; i < std::size(kUnitTargets); ++i) {
        setCapability(kUnitTargets[i], u.enabled[i]);
        glBindTexture(kUnitTargets[i], GLuint(u.bound[i]));
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, u.environment);
    setArray(GL_TEXTURE_COORD_ARRAY, u.coordinateArray);
    // Leaves the matrix mode at GL_TEXTURE; restoreStartState sets the mode again after its unit
    // loop.
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(u.matrix.data());
}

}  // namespace

void keepStartState() {
    StartState& s = start;
    for (size_t i = 0; i < std::size(kCapabilities); ++i) s.capabilities[i] = glIsEnabled(kCapabilities[i]);
    for (size_t i = 0; i < std::size(kArrays); ++i) s.arrays[i] = glIsEnabled(kArrays[i]);
    s.activeUnit = integer(GL_ACTIVE_TEXTURE);
    s.clientUnit = integer(GL_CLIENT_ACTIVE_TEXTURE);
    s.units.clear();
    // One record per unit the driver reports, so restore applies exactly as many; the limit is
    // queried on each pass.
    for (int unit = 0; unit < integer(GL_MAX_TEXTURE_UNITS); ++unit) s.units.push_back(readUnit(unit));
    // readUnit left the last unit active; the units that were active go back before the rest is
    // read.
    glActiveTexture(GLenum(s.activeUnit));
    glClientActiveTexture(GLenum(s.clientUnit));
    s.matrixMode = integer(GL_MATRIX_MODE);
    s.program = integer(GL_CURRENT_PROGRAM);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    const GLenum blendQueries[] = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA};
    for (int i = 0; i < 4; ++i) s.blend[i] = integer(blendQueries[i]);
    s.equation[0] = integer(GL_BLEND_EQUATION_RGB);
    s.equation[1] = integer(GL_BLEND_EQUATION_ALPHA);
    s.alphaFunction = integer(GL_ALPHA_TEST_FUNC);
    s.alphaReference = number(GL_ALPHA_TEST_REF);
    s.depthFunction = integer(GL_DEPTH_FUNC);
    s.frontFace = integer(GL_FRONT_FACE);
    s.shadeModel = integer(GL_SHADE_MODEL);
    s.fogMode = integer(GL_FOG_MODE);
    s.fogDensity = number(GL_FOG_DENSITY);
    s.fogStart = number(GL_FOG_START);
    s.fogEnd = number(GL_FOG_END);
    glGetFloatv(GL_FOG_COLOR, s.fogColour.data());
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    // The whole frame state is copied here, though restore puts back only multitexture and
    // blending.
    s.frame = frameState;
    s.nearPlane = camera.nearPlane();
    s.kept = true;
}

void restoreStartState() {
    const StartState& s = start;
    // Before keepStartState the GL state is left untouched.
    if (!s.kept) return;
    for (size_t i = 0; i < std::size(kCapabilities); ++i) setCapability(kCapabilities[i], s.capabilities[i]);
    for (size_t i = 0; i < std::size(kArrays); ++i) setArray(kArrays[i], s.arrays[i]);
    // Each unit is applied in turn with its own active unit and texture matrix mode, so the active
    // units are restored after the loop.
    for (size_t unit = 0; unit < s.units.size(); ++unit) applyUnit(int(unit), s.units[unit]);
    glActiveTexture(GLenum(s.activeUnit));
    glClientActiveTexture(GLenum(s.clientUnit));
    // Projection and modelview are loaded by switching mode, so the kept matrix mode is set last.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(s.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(s.modelview.data());
    glMatrixMode(GLenum(s.matrixMode));
    glUseProgram(GLuint(s.program));
    glBlendFuncSeparate(GLenum(s.blend[0]), GLenum(s.blend[1]), GLenum(s.blend[2]), GLenum(s.blend[3]));
    glBlendEquationSeparate(GLenum(s.equation[0]), GLenum(s.equation[1]));
    glAlphaFunc(GLenum(s.alphaFunction), s.alphaReference);
    glDepthFunc(GLenum(s.depthFunction));
    glFrontFace(GLenum(s.frontFace));
    glShadeModel(GLenum(s.shadeModel));
    glFogi(GL_FOG_MODE, s.fogMode);
    glFogf(GL_FOG_DENSITY, s.fogDensity);
    glFogf(GL_FOG_START, s.fogStart);
    glFogf(GL_FOG_END, s.fogEnd);
    glFogfv(GL_FOG_COLOR, s.fogColour.data());
    glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
    glDepthMask(s.depthMask);
    // Only these two flags of the kept frame state are written back.
    frameState.multitexture = s.frame.multitexture;
    frameState.blending = s.frame.blending;
    camera.setNearPlane(s.nearPlane);
}
