#include "app/startup.h"

#include <epoxy/gl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "app/music_player.h"
#include "app/start_state.h"
#include "assets/data_files.h"
#include "assets/texture_bank.h"
#include "assets/volume_texture_bank.h"
#include "draw2d/frame_buffer.h"
#include "draw2d/sprite_drawer.h"
#include "math/camera.h"
#include "math/random_tables.h"
#include "meshes/mesh_bank.h"
#include "platform/platform.h"
#include "platform/program_folders.h"
#include "shaderlib/shader_library.h"
#include "timeline/gl_window.h"

namespace {

std::vector<StartupStep> timings;
int64_t stepStart = 0;

// List k + 1 holds the walking figure at k * 100 ms of its 5000 ms cycle.
// The lists are recorded through the bank's bind cache, so only the first
// one holds the texture bind; the soldiers field binds it before calling.
void compileWalkCycle() {
    const int figure = meshBank.find("SOLDIER0");
    for (int k = 0; k < 50; ++k) {
        glNewList(k + 1, GL_COMPILE);
        drawSoldier(figure, 0, 0, 0, 0, 0, 0, 0.08f, k * 100);
        glEndList();
    }
}

void centreMeshes() {
    for (int index : {5, 6, 7}) meshBank.centre(index, 1, 1, 1);
    for (int index = 9; index <= 26; ++index) meshBank.centre(index, 1, 1, 1);
    for (const char* name : {"TORUS", "KNOT", "SHIT", "KORVINE", "SUPPLYC", "HOWKNOW", "SPHERE2", "ROTATING"})
        meshBank.centre(meshBank.find(name), 1, 1, 1);
}

void compileWaterTorus() {
    glNewList(1000, GL_COMPILE);
    const int torus = meshBank.find("TORUS");
    meshBank.setRangeTexture(torus, 1, textureBank.find("WATER.BWL"));
    meshBank.drawMultiUnit(torus, 0, 0, 0, 0, 0, 0, 1.0f);
    glEndList();
}

void createRenderTarget() {
    renderTexture = renderTarget.createColorTexture(GL_RGB, GL_RGB8);
    renderTarget.create();
    renderTarget.bind();
    renderTarget.attachColorTexture(GL_TEXTURE_2D, renderTexture, 0);
    renderTarget.unbind();
}

// The GL driver allocates and clears the storage of every texture it is
// given, some 100 MB for the pack, and each fresh 4 KB page costs the
// uploading thread a fault. So while the pack loads, the allocator serves
// blocks of that size from its heap, which is grown once by the whole amount,
// marked for 2 MB pages and faulted in by a helper thread beside the
// uploads (populating never changes a byte, so it can race with nothing).
// Without these kernel features the start-up only runs as before.
class TextureMemory {
public:
    void prepare(size_t bytes) {
        mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
        mallopt(M_TRIM_THRESHOLD, INT32_MAX);
        mallopt(M_TOP_PAD, int(std::min<size_t>(bytes, INT32_MAX)));
        // A block larger than the heap's spare top grows the heap by itself
        // plus the padding.
        void* probe = std::malloc(kProbeBytes);
        const uintptr_t begin = (uintptr_t(probe) + kProbeBytes + kHugePage - 1) / kHugePage * kHugePage;
        const uintptr_t end = uintptr_t(sbrk(0)) / kHugePage * kHugePage;
        std::free(probe);
        mallopt(M_TOP_PAD, kDefaultPadding);
        if (end <= begin) return;
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        populating_ = std::thread([begin, end] {
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        });
    }
    // Back to the allocator's defaults once the packs are in GL; what was
    // grown and not used goes back to the system.
    void finish() {
        if (populating_.joinable()) populating_.join();
        mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        malloc_trim(0);
    }

private:
    static constexpr int kLargestHeapBlock = 32 << 20;  // the most the allocator allows
    static constexpr int kDefaultThreshold = 128 << 10;
    static constexpr int kDefaultPadding = 128 << 10;
    static constexpr size_t kProbeBytes = 1 << 20;
    static constexpr uintptr_t kHugePage = 2 << 20;
    std::thread populating_;
};

TextureMemory textureMemory;

}  // namespace

void setupGlState() {
    textureBank.reset();
    textureBank.loadPack();
    recordStartupStep("texture pack");
    meshBank.loadPack();
    recordStartupStep("model pack");
    meshBank.resolveTextures();
    textureBank.resolveSequences();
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

const std::vector<StartupStep>& startupTimings() { return timings; }

void recordStartupStep(const char* name) {
    const int64_t now = platform::performanceCounter();
    timings.push_back({name, double(now - stepStart) * 1000.0 / double(platform::performanceFrequency())});
    stepStart = now;
}

void runStartup() {
    timings.clear();
    stepStart = platform::performanceCounter();
    // A copy of the program without its files draws black scenes: said once.
    data_files::reportMissing(program_folders::kDataFiles);
    shaderLibrary.init();
    // Scenes without their programs lose their picture: say so once.
    if (!shaderLibrary.loadProblem().empty())
        data_files::reportDamage(shaderLibrary.loadProblem(), shaderLibrary.loadProblemFile());
    recordStartupStep("shaders");
    textureBank.loadingPictureReady = showLoadingFrame;
    textureBank.textureStorageAhead = [](size_t bytes) { textureMemory.prepare(bytes); };
    setupGlState();
    textureMemory.finish();
    volumeTextureBank.load("GFX\\GFX.DAT");
    recordStartupStep("volume texture");
    compileWalkCycle();
    recordStartupStep("walk-cycle display lists");
    musicPlayer.play("music.mp3");
    recordStartupStep("music");
    fillRandomTables();
    recordStartupStep("random tables");
    centreMeshes();
    recordStartupStep("mesh centring");
    compileWaterTorus();
    recordStartupStep("water torus display list");
    createRenderTarget();
    recordStartupStep("render target");
    keepStartState();
}

void showLoadingFrame() {
    glWindow.beginFrame();
    drawLoadingScreen();
    glWindow.endFrame();
}

// The three BWL tiles are stored top row first, so they are drawn with the
// texture's t axis flipped; the BMP tile is stored bottom up, as BMP is.
void drawLoadingScreen() {
    camera.ortho2D();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    spriteDrawer.drawNamed(0, 0, 0, 0, 512, 512, "LOADING1.BWL");
    spriteDrawer.drawNamed(512, 0, 0, 0, 288, 512, "LOADING2.BWL");
    spriteDrawer.drawNamed(0, 512, 0, 0, 512, 88, "LOADING3.BWL");
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    spriteDrawer.drawNamed(512, 512, 0, 0, 288, 88, "LOADING4.BMP");
}
