// veltrano-meshview NAME OUT.png [--eye X,Y,Z] [--models FILE] [--textures FILE]
// Renders one mesh of the model pack, textured with its own texture from the
// texture pack when that has it and lit from the camera's side, from four
// angles into one 800 x 600 picture, so a person can judge the model. With
// --eye the camera stands at that point (model units) and looks out along
// +z, +x, -z and -x, for meshes seen from inside. Back faces are culled with
// the show's clockwise winding, so a mesh wound the wrong way shows holes.
// Depends on the engine's GL window, mesh bank and texture bank, and png_io.
#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/gl_window.h"
#include "assets/texture_bank.h"
#include "meshes/mesh_bank.h"
#include "platform/platform.h"
#include "png_io.h"

namespace {

struct Options {
    std::string name, output;
    std::string models = VELTRANO_DEFAULT_MODEL_PACK;
    std::string textures = VELTRANO_DEFAULT_TEXTURE_PACK;
    bool inside = false;
    float eye[3] = {0, 0, 0};
};

bool parseArguments(int argc, char** argv, Options* options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--eye" && hasValue) {
            options->inside = std::sscanf(argv[++i], "%f,%f,%f", &options->eye[0], &options->eye[1], &options->eye[2]) == 3;
            if (!options->inside) return false;
        } else if (arg == "--models" && hasValue) {
            options->models = argv[++i];
        } else if (arg == "--textures" && hasValue) {
            options->textures = argv[++i];
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return false;
    options->name = positional[0];
    options->output = positional[1];
    return true;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct View {
    float eye[3], target[3];
};

// Four views of a mesh centred on the origin, far enough for its bounds.
std::vector<View> outsideViews(const MeshBounds& b) {
    float radius = 0.5f * std::sqrt((b.maxX - b.minX) * (b.maxX - b.minX) + (b.maxY - b.minY) * (b.maxY - b.minY) +
                                    (b.maxZ - b.minZ) * (b.maxZ - b.minZ));
    float distance = radius / std::sin(20.0f * 3.14159265f / 180.0f) * 1.02f;
    const float directions[4][3] = {{0.25f, 0.3f, 1}, {1, 0.25f, -0.1f}, {-0.6f, 1.1f, 0.7f}, {-0.7f, 0.2f, -1}};
    std::vector<View> views;
    for (const auto& d : directions) {
        float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        views.push_back({{d[0] / l * distance, d[1] / l * distance, d[2] / l * distance}, {0, 0, 0}});
    }
    return views;
}

std::vector<View> insideViews(const float eye[3]) {
    const float directions[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    std::vector<View> views;
    for (const auto& d : directions)
        views.push_back({{eye[0], eye[1], eye[2]}, {eye[0] + d[0], eye[1] - 0.35f, eye[2] + d[1]}});
    return views;
}

void setUpLighting() {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[] = {0.35f, 0.35f, 0.38f, 1};
    const GLfloat diffuse[] = {0.9f, 0.88f, 0.82f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
}

void drawView(int mesh, const View& view, const MeshBounds& bounds, bool inside, int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.16f, 0.18f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    float extent = std::fabs(bounds.maxX - bounds.minX) + std::fabs(bounds.maxY - bounds.minY) + std::fabs(bounds.maxZ - bounds.minZ);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(inside ? 70.0 : 40.0, double(w) / h, extent * 0.002, extent * 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The light sits over the viewer's shoulder.
    const GLfloat light[] = {view.eye[0] + extent, view.eye[1] + extent, view.eye[2] + extent * 0.5f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], view.target[0], view.target[1], view.target[2], 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glColor3ub(255, 255, 255);
    meshBank.draw(mesh, 0, 0, 0, 0, 0, 0, 1);
    glDisable(GL_CULL_FACE);
}

png::Image readBack() {
    const int w = glWindow.width(), h = glWindow.height();
    std::vector<uint8_t> rows(size_t(w) * h * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    png::Image image{w, h, 3, std::vector<uint8_t>(rows.size())};
    const size_t stride = size_t(w) * 3;
    for (int y = 0; y < h; ++y) std::memcpy(&image.pixels[stride * y], &rows[stride * (h - 1 - y)], stride);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, &options)) {
        std::fprintf(stderr, "usage: veltrano-meshview NAME OUT.png [--eye X,Y,Z] [--models FILE] [--textures FILE]\n");
        return 2;
    }
    std::string error;
    if (!platform::ensureDisplay(&error)) {
        std::fprintf(stderr, "veltrano-meshview: %s\n", error.c_str());
        return 1;
    }
    glWindow.setVirtualSize();
    if (!glWindow.open({glWindow.width(), glWindow.height(), true, "veltrano meshview"}, false)) {
        std::fprintf(stderr, "veltrano-meshview: cannot open a GL window\n");
        return 1;
    }
    std::vector<uint8_t> textures = readFile(options.textures), models = readFile(options.models);
    if (models.empty()) {
        std::fprintf(stderr, "veltrano-meshview: cannot read %s\n", options.models.c_str());
        return 1;
    }
    textureBank.reset();
    if (!textures.empty()) textureBank.loadPackBytes(textures.data(), textures.size());
    meshBank.loadPackBytes(models.data(), models.size());
    meshBank.resolveTextures();
    const int mesh = meshBank.find(options.name.c_str());
    if (mesh < 0) {
        std::fprintf(stderr, "veltrano-meshview: no mesh named %s\n", options.name.c_str());
        return 1;
    }

    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    setUpLighting();
    const MeshBounds& bounds = meshBank.bounds[mesh];
    std::vector<View> views = options.inside ? insideViews(options.eye) : outsideViews(bounds);
    const int w = glWindow.width() / 2, h = glWindow.height() / 2;
    for (int k = 0; k < 4; ++k) drawView(mesh, views[k], bounds, options.inside, (k % 2) * w, (1 - k / 2) * h, w, h);
    glFinish();
    glWindow.restoreViewport();
    if (!png::write(options.output, readBack(), &error)) {
        std::fprintf(stderr, "veltrano-meshview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
