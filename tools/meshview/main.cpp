// veltrano-meshview NAME OUT.png [--eye X,Y,Z] [--models FILE] [--textures FILE] [--overwrite]
// Renders one mesh of the model pack, textured with its own texture from the
// texture pack when that has it and lit from the camera's side, from four
// angles into one 800 x 600 picture, so a person can judge the model. With
// --eye the camera stands at that point (model units) and looks out along
// +z, +x, -z and -x, for meshes seen from inside. Back faces are culled with
// the show's clockwise winding, so a mesh wound the wrong way shows holes.
// Each quarter is labelled with its view; --list prints the pack's names.
// Depends on the engine's GL window, mesh bank, texture bank and bitmap text,
// and png_io.
#include <epoxy/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assets/resource_stream.h"
#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "cli/command_line.h"
#include "cli/gpu_choice.h"
#include "cli/output_places.h"
#include "draw2d/bitmap_text.h"
#include "draw2d/frame_target.h"
#include "frame/frame_state.h"
#include "meshes/mesh_bank.h"
#include "platform/program_folders.h"
#include "png_io.h"
#include "program/diagnostics.h"
#include "program/stop_request.h"
#include "timeline/gl_window.h"

namespace {

struct Options {
    std::string name, output;
    std::string models = VELTRANO_DEFAULT_MODEL_PACK;
    std::string textures = VELTRANO_DEFAULT_TEXTURE_PACK;
    std::string eyeText;
    bool inside = false, list = false, overwrite = false;
    float eye[3] = {0, 0, 0};
    cli::GpuChoice gpu;
};

// The command line: a mesh name and an output picture, or --list.
cli::Outcome parseArguments(const std::vector<std::string>& args, Options* options) {
    CLI::App app("Renders one mesh of the model pack from four angles into an 800 x 600 PNG.", "veltrano-meshview");
    app.add_option("NAME", options->name, "the mesh's name (see --list)");
    app.add_option("OUT", options->output, "the PNG file to write");
    app.add_flag("--list", options->list, "print the names of the pack's meshes and stop");
    app.add_flag("--overwrite", options->overwrite, "replace OUT if it is already there");
    app.add_option("--eye", options->eyeText, "stand inside at X,Y,Z (model units) and look out four ways");
    app.add_option("--models", options->models, "the model pack")->capture_default_str();
    app.add_option("--textures", options->textures, "the texture pack")->capture_default_str();
    cli::addGpuOption(app, &options->gpu);
    const cli::Outcome parsed = cli::parse(app, args);
    if (!parsed.run()) return parsed;
    if (!options->eyeText.empty()) {
        char end = 0;
        options->inside = std::sscanf(options->eyeText.c_str(), "%f,%f,%f%c", &options->eye[0], &options->eye[1],
                                      &options->eye[2], &end) == 3;
        for (float v : options->eye) options->inside = options->inside && std::isfinite(v);
        if (!options->inside) return cli::usageError("--eye: '" + options->eyeText + "' is not X,Y,Z (three numbers)");
    }
    if (options->list) return {};
    if (options->name.empty() || options->output.empty()) return cli::usageError("give a mesh NAME and an OUT.png file (or --list)");
    return {};
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Why bytes are not a whole texture pack, or "": every header it declares
// must be there.
std::string texturePackProblem(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return "";  // none: the meshes are drawn untextured
    ResourceStream stream;
    stream.openBytes(bytes.data(), bytes.size());
    const auto headers = std::make_unique<texture_pack::Headers>();
    texture_pack::readHeaders(stream, *headers);
    if (headers->count == headers->declaredCount) return "";
    return "is not a whole texture pack (" + std::to_string(headers->count) + " of the " +
           std::to_string(headers->declaredCount) + " entry headers it declares are there)";
}

struct View {
    float eye[3], target[3];
};

// Four views of a mesh, aimed at the middle of its bounds from just far
// enough for their sphere to fill the 40-degree view.
std::vector<View> outsideViews(const MeshBounds& b) {
    float radius = 0.5f * std::sqrt((b.maxX - b.minX) * (b.maxX - b.minX) + (b.maxY - b.minY) * (b.maxY - b.minY) +
                                    (b.maxZ - b.minZ) * (b.maxZ - b.minZ));
    float distance = radius / std::sin(20.0f * 3.14159265f / 180.0f) * 1.02f;
    const float centre[3] = {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2};
    const float directions[4][3] = {{0.25f, 0.3f, 1}, {1, 0.25f, -0.1f}, {-0.6f, 1.1f, 0.7f}, {-0.7f, 0.2f, -1}};
    std::vector<View> views;
    for (const auto& d : directions) {
        float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        views.push_back({{centre[0] + d[0] / l * distance, centre[1] + d[1] / l * distance, centre[2] + d[2] / l * distance},
                         {centre[0], centre[1], centre[2]}});
    }
    return views;
}

// The view's name in the top-left corner of its quarter.
void drawLabel(const char* label, int x, int y, int h) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, frameState.width(), 0, frameState.height());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, frameState.width(), frameState.height());
    glColor3ub(255, 255, 160);
    drawBitmapText(bitmap_fonts::sans18, x + 8, y + h - 20, label);
    glPopAttrib();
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

// Every mesh name of the loaded pack, one per line, or joined by ", ".
std::string meshNames(const char* separator) {
    std::string names;
    for (int i = 0; i < meshBank.count(); ++i) names += std::string(i ? separator : "") + meshBank.records[size_t(i)].name;
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    // A signal removes the output being written (see program/output_file.h).
    diagnostics::setProgramName("veltrano-meshview");
    stop_request::install(stop_request::Mode::kAtOnce);
    Options options;
    cli::Outcome outcome = parseArguments(cli::arguments(argc, argv), &options);
    std::vector<uint8_t> models;
    if (outcome.run()) {
        models = readFile(options.models);
        if (models.empty()) outcome = cli::failure("--models: cannot read " + options.models);
    }
    if (outcome.run() && !options.list) {
        const std::string problem = cli::fileOutputProblem(options.output, options.overwrite);
        if (!problem.empty()) outcome = cli::failure("OUT: " + problem);
    }
    if (outcome.run()) {  // names need no GL: checked before any window opens
        meshBank.reportProblems = false;
        meshBank.parsePack(models.data(), models.size());
        meshBank.reportProblems = true;
        if (!meshBank.firstProblem.empty())
            outcome = cli::failure("--models: " + options.models + " is not a whole model pack (" +
                                   meshBank.firstProblem + ")");
        else if (!options.list && meshBank.find(options.name.c_str()) < 0)
            outcome = cli::failure("no mesh named " + options.name + "; the pack has: " + meshNames(", "));
    }
    std::vector<uint8_t> textures;
    if (outcome.run() && !options.list) {
        textures = readFile(options.textures);
        if (const std::string problem = texturePackProblem(textures); !problem.empty())
            outcome = cli::failure("--textures: " + options.textures + " " + problem);
    }
    if (!outcome.run()) return cli::finish(outcome);
    if (options.list) {
        std::printf("%s\n", meshNames("\n").c_str());
        return 0;
    }
    program_folders::settleLogFolder();  // loading the textures writes log.txt
    std::string error;
    if (const platform::OffscreenResult opened = glWindow.openHeadless(options.gpu, &error);
        opened != platform::OffscreenResult::Ok) {
        diagnostics::print("%s", error.c_str());
        return platform::exitStatusFor(opened);
    }
    textureBank.reset();
    if (!textures.empty()) textureBank.loadPackBytes(textures.data(), textures.size());
    meshBank.loadPackBytes(models.data(), models.size());
    meshBank.resolveTextures();
    const int mesh = meshBank.find(options.name.c_str());

    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    setUpLighting();
    const MeshBounds& bounds = meshBank.bounds[mesh];
    std::vector<View> views = options.inside ? insideViews(options.eye) : outsideViews(bounds);
    const int w = frameState.width() / 2, h = frameState.height() / 2;
    const char* const outsideLabels[4] = {"front", "right side", "from above, left", "back"};
    const char* const insideLabels[4] = {"looking +z", "looking +x", "looking -z", "looking -x"};
    for (int k = 0; k < 4; ++k) {
        const int x = (k % 2) * w, y = (1 - k / 2) * h;
        drawView(mesh, views[k], bounds, options.inside, x, y, w, h);
        drawLabel((options.inside ? insideLabels : outsideLabels)[k], x, y, h);
    }
    glFinish();
    frameTarget::restoreViewport();
    const png::Image picture{frameState.width(), frameState.height(), 3,
                             frameTarget::readBackBuffer(frameState.width(), frameState.height())};
    if (!png::write(options.output, picture, &error)) {
        diagnostics::print("%s", error.c_str());
        return 1;
    }
    return 0;
}
