#include "app/info_overlay.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "gldraw/vertex_arrays.h"
#include "platform/glut.h"
#include "platform/platform.h"
#include "timeline/scene_windows.h"
#include "timeline/time_notation.h"

namespace {

constexpr int kLineHeight = 15, kMargin = 8, kCharWidth = 8;  // GLUT_BITMAP_8_BY_13

void drawPanel(int lines, int columns) {
    const int right = kMargin * 2 + columns * kCharWidth;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.6f);
    // The corners glRecti would send, drawn as the frame's geometry is.
    const float bottom = float(kMargin * 2 + lines * kLineHeight);
    vertexArrays::begin(GL_POLYGON);
    vertexArrays::vertex(0, 0);
    vertexArrays::vertex(float(right), 0);
    vertexArrays::vertex(float(right), bottom);
    vertexArrays::vertex(0, bottom);
    vertexArrays::end();
    glDisable(GL_BLEND);
}

// Everything the text changes, pushed and popped around it; the current
// program is not on the attribute stack and is put back by hand.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(matrix);
            glPushMatrix();
            glLoadIdentity();
        }
        if (program_) glUseProgram(0);
    }
    ~SavedState() {
        for (GLenum matrix : {GL_MODELVIEW, GL_PROJECTION}) {
            glMatrixMode(matrix);
            glPopMatrix();
        }
        glPopClientAttrib();
        glPopAttrib();  // also the matrix mode
        if (program_) glUseProgram(program_);
    }

private:
    GLint program_ = 0;
};

void disableEveryTextureUnit() {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (int unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP}) glDisable(target);
        for (GLenum coordinate : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
            glDisable(coordinate);
    }
}

}  // namespace

void FrameMeter::frameDone(double nowMs) {
    if (lastMs_ >= 0) {
        const double frame = nowMs - lastMs_;
        frameMs_ = frameMs_ == 0 ? frame : frameMs_ * 0.9 + frame * 0.1;
    }
    lastMs_ = nowMs;
}

std::string infoText(int64_t demoTime, bool paused, const FrameMeter& meter) {
    const ScheduleEntry* scene = sceneAt(demoTime);
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.1f fps  %.1f ms", meter.framesPerSecond(), meter.frameMs());
    return formatDemoTime(demoTime) + (paused ? "  paused" : "") + "\n" + (scene ? scene->name : "-") + "\n" + rate;
}

void drawInfoOverlay(const std::string& text) {
    int width, height;
    platform::drawableSize(&width, &height);
    if (width <= 0 || height <= 0) return;
    platform::initGlutOnce();
    int lines = 0, columns = 0, column = 0;
    for (char c : text) {
        column = c == '\n' ? 0 : column + 1;
        lines += c == '\n';
        columns = std::max(columns, column);
    }
    ++lines;
    SavedState saved;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, width, height, 0, -1, 1);  // y down from the top-left corner
    glMatrixMode(GL_MODELVIEW);
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_CULL_FACE,
                              GL_SCISSOR_TEST, GL_COLOR_LOGIC_OP, GL_BLEND})
        glDisable(capability);
    disableEveryTextureUnit();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    drawPanel(lines, columns);
    glColor3ub(255, 255, 255);
    std::istringstream rows(text);
    std::string row;
    for (int y = kMargin + 11; std::getline(rows, row); y += kLineHeight) {
        glRasterPos2i(kMargin, y);
        for (char c : row) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
    }
}
