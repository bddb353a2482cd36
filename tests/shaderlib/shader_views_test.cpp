// Each program of the show drawn as its scene draws it (stand-in textures,
// the scene's uniforms): GL raises no error, the picture is neither black
// nor flat, and it differs from what the fixed pipeline draws without the
// program, so the program really ran (Mesa refuses some draws silently).
#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "shader_views.h"
#include "support/gl_test_context.h"

namespace {
namespace fs = std::filesystem;

struct PictureStats {
    double litShare = 0;       // pixels brighter than near-black (the underwater hedgehog covers 2 %)
    double lumaDeviation = 0;  // standard deviation of luma, 0..255
    size_t colours = 0;        // distinct colours, quantised to 5 bits
};

PictureStats measure(const png::Image& image) {
    PictureStats stats;
    double sum = 0, squares = 0;
    size_t lit = 0;
    std::set<int> colours;
    const size_t count = size_t(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[i * 3];
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += luma;
        squares += luma * luma;
        lit += luma > 8;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    const double mean = sum / count;
    stats.litShare = double(lit) / count;
    stats.lumaDeviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
    stats.colours = colours.size();
    return stats;
}

// Share of pixels where some channel differs by more than 16.
double differingShare(const png::Image& a, const png::Image& b) {
    size_t differing = 0;
    const size_t count = a.pixels.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.pixels[i * 3 + c]) - int(b.pixels[i * 3 + c])));
        differing += most > 16;
    }
    return double(differing) / count;
}

class ShaderViewTest : public test::GlTest, public ::testing::WithParamInterface<size_t> {
protected:
    static void SetUpTestSuite() {
        if (!test::openGlContext()) return;
        // The library writes shaders.log where it runs: keep it out of the run folder.
        runDir_ = new fs::path(fs::current_path());
        const fs::path dir = fs::temp_directory_path() / ("veltrano_views_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(*runDir_ / "shaders.cfg", dir / "shaders.cfg");
        fs::create_directory_symlink(*runDir_ / "shaders", dir / "shaders");
        fs::current_path(dir);
        library_ = new ShaderLibrary;
        loaded_ = library_->init();
        textures_ = new shaderviews::ViewTextures(shaderviews::makeStandInTextures());
    }
    static void TearDownTestSuite() {
        if (library_ == nullptr) return;
        shaderviews::deleteStandInTextures(*textures_);
        delete library_;
        const fs::path dir = fs::current_path();
        fs::current_path(*runDir_);
        fs::remove_all(dir);
    }

    static inline fs::path* runDir_ = nullptr;
    static inline ShaderLibrary* library_ = nullptr;
    static inline shaderviews::ViewTextures* textures_ = nullptr;
    static inline bool loaded_ = false;
};

TEST_P(ShaderViewTest, DrawsANonTrivialPictureOfItsOwn) {
    ASSERT_TRUE(loaded_) << "the shader pack did not load";
    const shaderviews::View& view = shaderviews::allViews()[GetParam()];
    SCOPED_TRACE(view.program);
    ASSERT_NE(library_->recordAt(library_->lookup(view.program))->program, 0u);
    while (glGetError() != GL_NO_ERROR) {
    }

    shaderviews::renderView(view, *library_, *textures_);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const png::Image picture = shaderviews::captureScreen();
    const PictureStats stats = measure(picture);
    EXPECT_GT(stats.litShare, 0.01) << "black";
    EXPECT_GT(stats.lumaDeviation, 8.0) << "flat";
    EXPECT_GT(stats.colours, 24u) << "too few colours";

    ShaderLibrary noPrograms;  // every name resolves to an empty record: the fixed pipeline
    shaderviews::renderView(view, noPrograms, *textures_);
    EXPECT_GT(differingShare(picture, shaderviews::captureScreen()), 0.02) << "looks like the fixed pipeline";
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ShaderViewTest, ::testing::Range<size_t>(0, shaderviews::allViews().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return fs::path(shaderviews::allViews()[info.param].program).filename().string();
                         });

TEST(ShaderViews, CoverEveryProgramOfTheList) {
    std::ifstream list(fs::current_path() / "shaders.cfg");
    size_t lines = 0;
    for (std::string name; std::getline(list, name); ++lines) {
        ASSERT_LT(lines, shaderviews::allViews().size());
        EXPECT_EQ(shaderviews::allViews()[lines].program, name);
    }
    EXPECT_EQ(lines, shaderviews::allViews().size());
}

}  // namespace
