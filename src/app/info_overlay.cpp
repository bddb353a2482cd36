/*
 * Builds and draws the viewer's information text over a finished frame. FrameMeter keeps a
 * smoothed real frame time from one call per shown frame; infoText turns DemoTime, the pause flag,
 * the scene at that time and the meter into three lines. drawInfoOverlay saves GL state in a
 * SavedState, sets a pixel-for-pixel projection over the whole drawable, disables whatever could
 * alter the text, draws a translucent panel and then the lines in white. The saved state comes
 * back when SavedState leaves scope at the function's end.
 */
#include "app/info_overlay.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "draw2d/bitmap_text.h"
#include "gldraw/vertex_arrays.h"
#include "platform/platform.h"
#include "timeline/scene_windows.h"
#include "timeline/time_notation.h"

namespace {

const BitmapFont& kFont = bitmap_fonts::sansMono13;
constexpr int kMargin = 8;

// A darker rectangle behind the lines, kMargin wider than them on every side.
void drawPanel(const std::vector<std::string>& lines) {
    // The panel is as wide as the widest line.
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, bitmapTextWidth(kFont, line));
    // linesOf never returns an empty list; with lineHeight 16, ascent 12, descent 4, three lines
    // give 2 * 16 + 16 = 48.
    const int height = int(lines.size() - 1) * kFont.lineHeight + kFont.ascent + kFont.descent;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With source-alpha blending the frame under the panel keeps 40% of its brightness.
    glColor4f(0, 0, 0, 0.6f);
    // The corners glRecti would send, drawn as the frame's geometry is.
    const float right = float(kMargin * 2 + width), bottom = float(kMargin * 2 + height);
    vertexArrays::begin(GL_POLYGON);
    vertexArrays::vertex(0, 0);
    vertexArrays::vertex(right, 0);
    vertexArrays::vertex(right, bottom);
    vertexArrays::vertex(0, bottom);
    vertexArrays::end();
    glDisable(GL_BLEND);
}

// The text split at '\n'; a '\n' at the end starts an empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream rows(text);
    for (std::string row; std::getline(rows, row);) lines.push_back(row);
    // lines.empty() is tested first, so text.back() is never read for an empty text, which yields
    // one empty line; "a\n" yields "a" and "".
    if (lines.empty() || text.back() == '\n') lines.emplace_back();
    return lines;
}

// Everything the text changes, pushed and popped around it; the current
// program is not on the attribute stack and is put back by hand.
class SavedState {
public:
    SavedState() {
        // The program is read before anything is pushed, so the destructor can put it back after
        // the pops.
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        // Each matrix is pushed and reset to identity; the destructor pops them in the opposite
        // order.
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
    // If the query leaves units unchanged, only unit 0 is handled.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Going from the highest unit down leaves GL_TEXTURE0 active when the loop ends.
    for (int unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP}) glDisable(target);
        for (GLenum coordinate : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
            glDisable(coordinate);
    }
}

}  // namespace

void FrameMeter::frameDone(double nowMs) {
    // The first call has no previous time and only records now.
    if (lastMs_ >= 0) {
        const double frame = nowMs - lastMs_;
        // The first measured frame sets the mean directly; with a mean of 16 ms and a 26 ms frame
        // the next mean is 17 ms.
        frameMs_ = frameMs_ == 0 ? frame : frameMs_ * 0.9 + frame * 0.1;
    }
    lastMs_ = nowMs;
}

std::string infoText(int64_t demoTime, bool paused, const FrameMeter& meter) {
    const ScheduleEntry* scene = sceneAt(demoTime);
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.1f fps  %.1f ms", meter.framesPerSecond(), meter.frameMs());
    // When sceneAt finds no scene, the middle line is "-".
    return formatDemoTime(demoTime) + (paused ? "  paused" : "") + "\n" + (scene ? scene->name : "-") + "\n" + rate;
}

void drawInfoOverlay(const std::string& text) {
    int width, height;
    platform::drawableSize(&width, &height);
    // A zero-sized drawable, such as a minimised window, gets no overlay.
    if (width <= 0 || height <= 0) return;
    const std::vector<std::string> lines = linesOf(text);
    SavedState saved;
    // The whole drawable, not the letterboxed show viewport, so the text keeps the window's own
    // pixel size.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, width, height, 0, -1, 1);  // y down from the top-left corner
    glMatrixMode(GL_MODELVIEW);
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_CULL_FACE,
                              GL_SCISSOR_TEST, GL_COLOR_LOGIC_OP, GL_BLEND})
        glDisable(capability);
    disableEveryTextureUnit();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    drawPanel(lines);
    glColor3ub(255, 255, 255);
    // Line i's baseline sits at kMargin + ascent + i * lineHeight, inside the panel's margin.
    for (size_t i = 0; i < lines.size(); ++i)
        drawBitmapText(kFont, kMargin, kMargin + kFont.ascent + int(i) * kFont.lineHeight, lines[i]);
}
