/*
 * Opens the window and GL context through the platform layer, sets a fixed-function perspective,
 * maps the 800 x 600 virtual screen letterboxed onto the drawable, and brackets each frame. open()
 * has to succeed before setupGlState() loads the texture and model packs, since every GL call
 * needs the context. Each frame then runs beginFrame(), the scene's drawing and its
 * queueTriangle() calls, and endFrame(), which draws the queue farthest first, calls beforeSwap,
 * swaps when the window is the target and may update the title. The frame count and the DemoTime
 * accumulated since the last title change are shared by those three steps.
 */
#include "app/gl_window.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

#include "app/demo_clock.h"
#include "app/startup.h"
#include "assets/texture_bank.h"
#include "draw2d/frame_target.h"
#include "meshes/mesh_bank.h"

GlWindow glWindow;

namespace {

// NoVideo and every other result without its own case fall to "cannot open a display".
const char* failureText(platform::WindowResult result) {
    switch (result) {
        case platform::WindowResult::NoPixelFormat: return "ChoosePixelFormat failed";
        case platform::WindowResult::NoContext: return "SetPixelFormat failed";
        default: return "cannot open a display";
    }
}

}  // namespace

bool GlWindow::open(const platform::WindowRequest& request, bool errorBox) {
    std::string detail;
    const platform::WindowResult result = platform::openWindow(request, &detail);
    if (result != platform::WindowResult::Ok) {
        // NoVideo prints the platform's detail alone; the other failures prefix it with
        // failureText's words.
        if (result == platform::WindowResult::NoVideo) std::fprintf(stderr, "%s\n", detail.c_str());
        else std::fprintf(stderr, "%s (%s)\n", failureText(result), detail.c_str());
        if (errorBox) platform::showErrorBox("Error", failureText(result));
        // Clearing running ends the main loop's while (glWindow.running).
        running = 0;
        return false;
    }
    // The first projection uses the real drawable's aspect; resize() below replaces it with the
    // virtual size's.
    int drawableWidth, drawableHeight;
    platform::drawableSize(&drawableWidth, &drawableHeight);
    if (!initGl(drawableWidth, drawableHeight)) {
        std::fprintf(stderr, "cannot load the GL entry points\n");
        running = 0;
        return false;
    }
    resize(width_, height_);
    // The main loop skips its frame work until contextReady is 1.
    contextReady = 1;
    return true;
}

bool GlWindow::initGl(int width, int height) {
    glClearIndex(0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // For a 1920 x 1080 drawable the aspect is 1.78, with near 0.1 and far 10.
    gluPerspective(45, float(width) / float(height), 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glewExperimental = GL_TRUE;
    // glewExperimental makes GLEW load entry points even when the driver's extension list omits
    // them.
    return glewInit() == GLEW_OK;
}

void GlWindow::resize(int width, int height) {
    restoreViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, float(width) / float(height), 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
}

void GlWindow::restoreViewport() const {
    int drawableWidth, drawableHeight;
    frameTarget::size(&drawableWidth, &drawableHeight);
    // Without a known target size the viewport is simply the virtual 800 x 600.
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        glViewport(0, 0, width_, height_);
        return;
    }
    // The largest 4:3 rectangle that fits, centred; the bars stay black
    // because every frame clears the whole drawable.
    const double scale = std::min(double(drawableWidth) / width_, double(drawableHeight) / height_);
    // For 1920 x 1080: scale = min(2.4, 1.8) = 1.8, so 1440 x 1080 at x = 240, y = 0.
    const int w = int(width_ * scale + 0.5), h = int(height_ * scale + 0.5);
    glViewport((drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h);
}

void GlWindow::destroy() {
    platform::closeWindow();
    contextReady = 0;
}

void GlWindow::setupGlState() {
    // Textures come first: the model pack's materials are resolved against them only after both
    // packs are loaded.
    textureBank.reset();
    textureBank.loadPack();
    recordStartupStep("texture pack");
    meshBank.loadPack();
    recordStartupStep("model pack");
    meshBank.resolveTextures();
    textureBank.resolveSequences();
    // This filter applies to whichever texture is bound to GL_TEXTURE_2D at this point.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPushAttrib(GL_TEXTURE_BIT);  // one level stays in use for the whole show
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    recordStartupStep("material links and GL defaults");
}

void GlWindow::beginFrame() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Popped in endFrame after the sorted triangles, so the scene's modelview changes last one
    // frame.
    glPushMatrix();
    // frameTime is a reference to bindingState.frameTime, so mesh drawing reads the same DemoTime.
    frameTime = demoClock.now();
    fpsAccumulator_ += frameTime - previousTime_;
    previousTime_ = frameTime;
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    // Emptying the count empties the translucent queue for the new frame.
    triangleCount_ = 0;
    textureBank.invalidateBinding();
}

void GlWindow::endFrame() {
    textureBank.invalidateBinding();
    drawSortedTriangles();
    glPopMatrix();
    // glFinish waits for all drawing to complete before beforeSwap reads the buffer back.
    glFinish();
    if (beforeSwap) beforeSwap();
    // An off-screen target is read back, never shown; the window's buffers
    // then stay as they are.
    if (frameTarget::isWindow()) platform::swapBuffers();
    ++frameCount_;
    updateTitle();
}

void GlWindow::updateTitle() {
    // With 60 frames and 1030 ms accumulated the title becomes "60" and 30 ms carry into the next
    // second.
    if (fpsAccumulator_ < 1000) return;
    char title[32];
    std::snprintf(title, sizeof title, "%lld", static_cast<long long>(frameCount_));
    platform::setTitle(title);
    fpsAccumulator_ -= 1000;
    frameCount_ = 0;
}

bool GlWindow::queueTriangle(float ax, float ay, float az, float au, float av,
                             float bx, float by, float bz, float bu, float bv,
                             float cx, float cy, float cz, float cu, float cv, int textureIndex) {
    // The queue holds kTriangleCapacity (10000) triangles; later ones in the frame are dropped.
    if (triangleCount_ >= kTriangleCapacity) return false;
    // distance is left 0 here and filled in just before sorting.
    triangles_[triangleCount_] = {{ax, ay, az, au, av}, {bx, by, bz, bu, bv}, {cx, cy, cz, cu, cv}, 0};
    triangleTextures_[triangleCount_] = textureIndex;
    ++triangleCount_;
    return true;
}

// The vertices are already in eye space, so the distance along the view
// axis is the negated mean depth; a stable sort keeps equal depths in the
// order they were queued.
void GlWindow::drawSortedTriangles() {
    if (triangleCount_ == 0) return;
    for (int i = 0; i < triangleCount_; ++i) {
        SortedTriangle& t = triangles_[i];
        // Depths -2, -4 and -6 give a distance of 4; sorting by larger distance first draws the
        // farthest triangle first.
        t.distance = -(t.a[2] + t.b[2] + t.c[2]) / 3.0f;
        order_[i] = i;
    }
    std::stable_sort(order_, order_ + triangleCount_,
                     [this](int l, int r) { return triangles_[l].distance > triangles_[r].distance; });
    // Identity because the vertices are already in eye space; beginFrame's pushed matrix is
    // restored afterwards.
    glLoadIdentity();
    int lastTexture = -1;
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < triangleCount_; ++k) {
        const int i = order_[k];
        // A texture cannot be bound between glBegin and glEnd, so the batch is closed and
        // reopened; lastTexture -1 forces a bind for the first triangle.
        if (triangleTextures_[i] != lastTexture) {
            glEnd();
            textureBank.bind(triangleTextures_[i]);
            glBegin(GL_TRIANGLES);
            lastTexture = triangleTextures_[i];
        }
        for (const float* v : {triangles_[i].a, triangles_[i].b, triangles_[i].c}) {
            // The texture coordinate is set before glVertex3f, which emits the vertex with the
            // current coordinate.
            glTexCoord2f(v[3], v[4]);
            glVertex3f(v[0], v[1], v[2]);
        }
    }
    glEnd();
}
