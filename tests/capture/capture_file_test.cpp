// veltrano-capture run as its users run it, from the run folder, and its
// files decoded back as a player would: frame count and rate, picture and
// sound of equal length, known pictures (the white flash, black, the show's
// own frames, bit for bit where lossless, a colour frame through H.264),
// picture and sound in sync, the frame grid, interruptions and the faults.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "capture_run.h"
#include "png_io.h"

namespace fs = std::filesystem;

namespace {

// Every channel of every pixel lies in [lo, hi].
bool uniform(const std::vector<uint8_t>& picture, int lo, int hi) {
    return std::all_of(picture.begin(), picture.end(), [&](uint8_t v) { return v >= lo && v <= hi; });
}

// An .mp4's sound decodes to exactly the picture's length, to the sample:
// no AAC priming at the start, no padding of its last frame at the end.
void expectSoundExactlyAsLongAsThePicture(const DecodedMedia& media) {
    ASSERT_TRUE(media.hasSound);
    EXPECT_EQ(media.sound.size() / media.channels, size_t(std::llround(media.pictureDuration() * media.sampleRate)));
    EXPECT_NEAR(media.soundStart, 0, 0.5 / media.sampleRate);
}

// The time of the sharpest rise of loudness in the sound: short windows'
// energy against the windows just before.
double transientTime(const DecodedMedia& media) {
    const int window = media.sampleRate / 500;  // 2 ms
    std::vector<double> energy;
    for (size_t at = 0; at + size_t(window) * media.channels <= media.sound.size(); at += size_t(window) * media.channels) {
        double sum = 0;
        for (int i = 0; i < window * media.channels; ++i) sum += double(media.sound[at + i]) * media.sound[at + i];
        energy.push_back(sum);
    }
    constexpr int kBefore = 10;
    double bestRatio = 0;
    size_t best = 0;
    for (size_t w = kBefore; w < energy.size(); ++w) {
        double before = 1e-9;
        for (size_t b = w - kBefore; b < w; ++b) before += energy[b] / kBefore;
        if (energy[w] / before > bestRatio) bestRatio = energy[w] / before, best = w;
    }
    return media.soundStart + double(best * window) / media.sampleRate;
}

// The crash and white flash at 165 s; 30 frames at 60 fps from 164800 ms.
class FlashSectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        path_ = folderFor("flash") + "/flash.mp4";
        run_ = capture(path_ + " --size 320x240 --from 164800 --to 165300");
    }
    static std::string path_;
    static Outcome run_;
};
std::string FlashSectionTest::path_;
Outcome FlashSectionTest::run_;

TEST_F(FlashSectionTest, HasEveryFrameAndSoundOfTheSameLength) {
    ASSERT_EQ(run_.status, 0) << run_.errors;
    const DecodedMedia media = decoded(path_);
    EXPECT_EQ(media.width, 320);
    EXPECT_EQ(media.height, 240);
    EXPECT_EQ(media.pictures.size(), 30u);
    EXPECT_DOUBLE_EQ(media.frameRate, 60);
    ASSERT_TRUE(media.hasSound);
    EXPECT_TRUE(media.sampleRate == 44100 || media.sampleRate == 48000) << media.sampleRate;
    EXPECT_EQ(media.channels, 2);
    expectSoundExactlyAsLongAsThePicture(media);
}

TEST_F(FlashSectionTest, TheFlashIsWhiteAndInSyncWithTheCrash) {
    ASSERT_EQ(run_.status, 0) << run_.errors;
    const DecodedMedia media = decoded(path_);
    ASSERT_EQ(media.pictures.size(), 30u);
    // 165000 ms is frame 9900 of the grid, the 13th from 164800 ms.
    const auto white = std::find_if(media.pictures.begin(), media.pictures.end(),
                                    [](const std::vector<uint8_t>& p) { return uniform(p, 250, 255); });
    ASSERT_NE(white, media.pictures.end()) << "no white frame";
    const size_t index = size_t(white - media.pictures.begin());
    EXPECT_EQ(index, 12u);
    EXPECT_FALSE(uniform(media.pictures[11], 250, 255));
    const double flash = media.pictureTimes[index];
    const double crash = transientTime(media);
    EXPECT_LE(std::abs(crash - flash), 1.0 / 60) << "flash at " << flash << " s, crash at " << crash << " s";
}

TEST_F(FlashSectionTest, TheSameArgumentsGiveTheSamePictures) {
    ASSERT_EQ(run_.status, 0) << run_.errors;
    const std::string again = folderFor("flash-again") + "/flash.mp4";
    const Outcome second = capture(again + " --size 320x240 --from 164800 --to 165300");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(decoded(path_).pictures, decoded(again).pictures);
}

// 7 frames at 60 fps hold 116.7 ms of sound, and AAC codes it in frames of
// 1024 samples: a reader that plays the last frame's padding would hear
// more than a frame of sound beyond the picture.
TEST(CaptureTest, ShortMp4SectionHasSoundExactlyAsLongAsThePicture) {
    const std::string path = folderFor("short") + "/short.mp4";
    const Outcome run = capture(path + " --size 320x240 --from 1000 --to 1110");
    ASSERT_EQ(run.status, 0) << run.errors;
    const DecodedMedia media = decoded(path);
    EXPECT_EQ(media.pictures.size(), 7u);
    expectSoundExactlyAsLongAsThePicture(media);
}

// Lossless captures equal veltrano-render's frames at the same size, bit
// for bit: both draw into the same kind of off-screen framebuffer, the old
// film's and the render target's passes included (the ribbon glow samples
// a render texture at exact texel edges), and each frame is the one of its
// grid (at 24 fps the first frame at or after 62510 ms is frame 1501,
// 62541 ms; a millisecond later the lava has moved).
TEST(CaptureTest, LosslessFramesEqualTheRenderersFrames) {
    const std::string folder = folderFor("lossless");
    struct Case {
        int from, fps, drawnAt;
        const char* size;
    } cases[] = {
        {2000, 60, 2000, "800x600"},
        {62510, 24, 62541, "800x600"},
        {126000, 60, 126000, "800x600"},
        {126000, 60, 126000, "640x360"},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.drawnAt) + "ms-" + std::to_string(c.fps) + "fps-" + c.size;
        const std::string video = folder + "/" + name + ".mkv", still = folder + "/" + name + ".png";
        const Outcome run = capture(video + " --size " + c.size + " --fps " + std::to_string(c.fps) + " --from " +
                                    std::to_string(c.from) + " --to " + std::to_string(c.drawnAt + 1));
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string render =
            "./veltrano-render --time " + std::to_string(c.drawnAt) + " --size " + c.size + " --out " + still;
        ASSERT_EQ(std::system((render + " 2>/dev/null").c_str()), 0) << render;
        const DecodedMedia media = decoded(video);
        ASSERT_EQ(media.pictures.size(), 1u) << name;
        png::Image reference;
        ASSERT_TRUE(png::read(still, &reference));
        const std::vector<uint8_t>& captured = media.pictures[0];
        ASSERT_EQ(reference.pixels.size(), captured.size()) << name;
        size_t differing = 0;
        for (size_t i = 0; i < captured.size(); ++i) differing += reference.pixels[i] != captured[i];
        if (differing == 0) continue;
        const std::string kept = folder + "/captured-" + name + ".png";
        png::write(kept, {reference.width, reference.height, 3, captured});
        ADD_FAILURE() << name << ": " << differing << " values differ: " << kept << " against " << still;
    }
}

// The mean of each channel over blocks of `size` x `size` pixels, block by
// block: chroma subsampling and the codec's losses smear edges, but a colour
// matrix or range mixed up moves whole areas.
std::vector<double> blockMeans(const std::vector<uint8_t>& rgb, int width, int height, int size) {
    std::vector<double> means;
    for (int by = 0; by + size <= height; by += size)
        for (int bx = 0; bx + size <= width; bx += size)
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int y = by; y < by + size; ++y)
                    for (int x = bx; x < bx + size; ++x) sum += rgb[(size_t(y) * width + x) * 3 + c];
                means.push_back(sum / (size * size));
            }
    return means;
}

// An H.264 capture at the default quality, converted back by the BT.709
// limited-range description it carries, has the renderer's colours: the
// lava at 62500 ms, saturated reds and oranges where the matrices and the
// ranges differ most.
TEST(CaptureTest, H264ColoursAreTheRenderersAfterTheTaggedConversion) {
    const std::string folder = folderFor("colour");
    const Outcome run = capture(folder + "/lava.mp4 --size 800x600 --from 62500 --to 62501");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(std::system(("./veltrano-render --time 62500 --out " + folder + "/lava.png 2>/dev/null").c_str()), 0);
    const DecodedMedia media = decoded(folder + "/lava.mp4");
    ASSERT_EQ(media.pictures.size(), 1u);
    png::Image reference;
    ASSERT_TRUE(png::read(folder + "/lava.png", &reference));
    ASSERT_EQ(reference.pixels.size(), media.pictures[0].size());
    const std::vector<double> captured = blockMeans(media.pictures[0], 800, 600, 16);
    const std::vector<double> rendered = blockMeans(reference.pixels, 800, 600, 16);
    double worst = 0, frameMean[3] = {0, 0, 0};
    const double blocks = double(captured.size() / 3);
    for (size_t i = 0; i < captured.size(); ++i) {
        worst = std::max(worst, std::abs(captured[i] - rendered[i]));
        frameMean[i % 3] += (captured[i] - rendered[i]) / blocks;
    }
    // Measured here: blocks within 4.4 levels, the frame's means within 0.4;
    // a BT.601 matrix moves a block by 20 and green's mean by 4, full range
    // tagged as limited every mean by 8.
    EXPECT_LE(worst, 8) << "the block that differs most, in levels";
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(frameMean[c]), 1) << "channel " << c << " over the frame";
}

// The columns of an RGB picture that hold anything but black: the first
// and the last, or -1 for both when it is all black.
std::pair<int, int> litColumns(const png::Image& picture) {
    int first = -1, last = -1;
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y) {
            const uint8_t* p = &picture.pixels[(size_t(y) * picture.width + x) * 3];
            if (p[0] || p[1] || p[2]) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// A PNG sequence with its WAV. On a wide frame the 4:3 picture (the clouds
// fading out at 49920 ms) sits between black bars; 50000 ms, where the
// fade-out meets the fade-in, is black.
TEST(CaptureTest, PngSequenceHasNumberedFramesAndTheSoundtrackSection) {
    const std::string folder = folderFor("png") + "/frames";
    const Outcome run = capture(folder + " --png --size 480x240 --fps 25 --from 49920 --to 50100");
    ASSERT_EQ(run.status, 0) << run.errors;
    // 25 fps: frames at 49920, 49960, 50000, 50040, 50080.
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(fs::exists(folder + "/frame-00000" + std::to_string(k) + ".png")) << k;
    EXPECT_FALSE(fs::exists(folder + "/frame-000005.png"));
    png::Image clouds, black;
    ASSERT_TRUE(png::read(folder + "/frame-000000.png", &clouds));
    ASSERT_TRUE(png::read(folder + "/frame-000002.png", &black));
    ASSERT_EQ(clouds.width, 480);
    ASSERT_EQ(clouds.height, 240);
    EXPECT_EQ(litColumns(clouds), std::make_pair(80, 399)) << "a 320 x 240 picture with 80 black columns each side";
    EXPECT_EQ(litColumns(black), std::make_pair(-1, -1));
    const DecodedMedia sound = decoded(folder + "/soundtrack.wav");
    ASSERT_TRUE(sound.hasSound);
    EXPECT_NEAR(sound.soundDuration(), 5.0 / 25, 1.0 / 25);
}

TEST(CaptureTest, FaultsGetAClearMessageAndAFailingStatus) {
    const std::string folder = folderFor("faults");
    fs::create_symlink("/dev/full", folder + "/full.mkv");
    struct Case {
        std::string arguments, named;
    } cases[] = {
        {folder + "/no-such-folder/a.mp4 --size 320x240 --from 0 --to 100", "does not exist"},
        {folder + "/a.webm", "unknown extension"},
        {folder + "/a.mp4 --size 321x240", "even"},
        {folder + "/a.mp4 --fps 0", "--fps"},
        {folder + "/full.mkv --size 320x240 --from 164800 --to 165300", "No space left"},
    };
    for (const Case& c : cases) {
        const Outcome run = capture(c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_LT(run.status, 128) << c.arguments << ": crashed?\n" << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << c.arguments << ":\n" << run.errors;
    }
}

// A soundtrack cut short is damaged, not absent: one line naming it, status
// 1 and no file, rather than a video whose sound stops part-way.
TEST(CaptureTest, ADamagedSoundtrackStopsTheCaptureWithOneLine) {
    const std::string folder = folderFor("damaged-sound");
    fs::copy_file("./veltrano-capture", folder + "/veltrano-capture");
    std::ifstream music("./music.mp3", std::ios::binary);
    std::vector<char> head(200000);
    music.read(head.data(), std::streamsize(head.size()));
    std::ofstream(folder + "/music.mp3", std::ios::binary).write(head.data(), music.gcount());
    const Outcome run = capture(folder + "/cut.mp4 --size 320x240 --from 1000 --to 1100", folder + "/veltrano-capture");
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("veltrano-capture: soundtrack music.mp3: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("; nothing was written\n"), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(fs::exists(folder + "/cut.mp4"));
}

// With the data its frames are drawn from but without music.mp3: one
// warning, a video without sound.
TEST(CaptureTest, WithoutTheSoundtrackTheVideoIsSilent) {
    const std::string folder = folderFor("silent");
    fs::copy_file("./veltrano-capture", folder + "/veltrano-capture");
    for (const char* name : {"shaders.cfg", "shaders", "GFX"})
        fs::create_symlink(fs::absolute(name), folder + "/" + name);
    const Outcome run = capture(folder + "/silent.mp4 --size 320x240 --from 1000 --to 1100", folder + "/veltrano-capture");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("warning"), std::string::npos) << run.errors;
    const DecodedMedia media = decoded(folder + "/silent.mp4");
    EXPECT_EQ(media.pictures.size(), 6u);
    EXPECT_FALSE(media.hasSound);
}

// Interrupted mid-way (Ctrl-C, or SIGTERM as a session's end sends): the
// file is closed properly and what was captured plays.
TEST(CaptureTest, InterruptedCaptureLeavesAFileThatPlays) {
    // AAC codes whole frames of 1024 samples, and the lead-in silence that
    // takes its padding off the end was planned for the whole section: an
    // interrupted .mp4 may play up to one such frame past its last picture.
    struct Case {
        const char* file;
        int signal;
        int extraSoundSamples;
        uintmax_t bytesBeforeTheSignal;  // a few frames: lossless ones are large
    } cases[] = {{"cut.mkv", SIGINT, 0, 200000}, {"cut.mp4", SIGTERM, 1024, 20000}};
    for (const Case& c : cases) {
        const std::string path = folderFor("interrupted") + "/" + c.file;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stderr);
            execl("./veltrano-capture", "veltrano-capture", path.c_str(), "--size", "320x240", "--from", "60000",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait until frames are being written (into the hidden temporary
        // file: the name appears only once the file is finished), then
        // interrupt.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (std::chrono::steady_clock::now() < deadline && bytesBeingWritten(path) <= c.bytesBeforeTheSignal)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(fs::exists(path)) << c.file << ": visible before it was finished";
        kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.file << ": killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.file;
        EXPECT_EQ(bytesBeingWritten(path), fs::file_size(path)) << c.file << ": a temporary file was left";
        const DecodedMedia media = decoded(path);
        EXPECT_GT(media.pictures.size(), 0u) << c.file;
        EXPECT_LT(media.pictures.size(), size_t((203000 - 60000) * 60 / 1000)) << c.file;
        ASSERT_TRUE(media.hasSound) << c.file;
        const double extra = media.soundDuration() - media.pictureDuration();
        EXPECT_GE(extra, -0.5 / media.sampleRate) << c.file;
        EXPECT_LE(extra, (c.extraSoundSamples + 0.5) / media.sampleRate) << c.file;
    }
}

}  // namespace
