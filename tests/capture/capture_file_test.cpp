// veltrano-capture run as its users run it, from the run folder, and its
// files decoded back as a player would: frame count and rate, picture and
// sound of equal length, known pictures (the white flash, black, the show's
// own frames), picture and sound in sync, and the faults.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// Lossless captures at 800 x 600 equal veltrano-render's frames from the
// window: the off-screen target changes nothing, the old film's and the
// render target's passes included.
TEST(CaptureTest, LosslessFramesEqualTheRenderersFrames) {
    const std::string folder = folderFor("lossless");
    for (int time : {2000, 62500, 126000}) {
        const std::string video = folder + "/" + std::to_string(time) + ".mkv";
        const std::string still = folder + "/" + std::to_string(time) + ".png";
        const Outcome run = capture(video + " --size 800x600 --from " + std::to_string(time) + " --to " +
                                std::to_string(time + 1));
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(std::system(("./veltrano-render --time " + std::to_string(time) + " --out " + still + " 2>/dev/null").c_str()), 0);
        const DecodedMedia media = decoded(video);
        ASSERT_EQ(media.pictures.size(), 1u);
        png::Image reference;
        ASSERT_TRUE(png::read(still, &reference));
        ASSERT_EQ(reference.pixels.size(), media.pictures[0].size());
        // As the golden frames allow: a magnified render texture sampled at
        // exact texel edges (the ribbon glow) may pick the neighbouring texel,
        // since the window's rows are stored the other way up.
        size_t outliers = 0;
        int worst = 0;
        for (size_t i = 0; i < reference.pixels.size(); ++i) {
            const int difference = std::abs(int(reference.pixels[i]) - int(media.pictures[0][i]));
            worst = std::max(worst, difference);
            outliers += difference > 24;
        }
        if (outliers <= reference.pixels.size() / 200) continue;
        const std::string captured = folder + "/captured-" + std::to_string(time) + ".png";
        png::write(captured, {800, 600, 3, media.pictures[0]});
        ADD_FAILURE() << outliers << " values differ by more than 24 (largest " << worst << ") at " << time
                      << " ms: " << captured << " against " << still;
    }
}

// A PNG sequence with its WAV; 50000 ms (fade-out meets fade-in) is black
// and the 4:3 picture sits between black bars on a wide frame.
TEST(CaptureTest, PngSequenceHasNumberedFramesAndTheSoundtrackSection) {
    const std::string folder = folderFor("png") + "/frames";
    const Outcome run = capture(folder + " --png --size 480x240 --fps 25 --from 49920 --to 50100");
    ASSERT_EQ(run.status, 0) << run.errors;
    // 25 fps: frames at 49920, 49960, 50000, 50040, 50080.
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(fs::exists(folder + "/frame-00000" + std::to_string(k) + ".png")) << k;
    EXPECT_FALSE(fs::exists(folder + "/frame-000005.png"));
    png::Image black;
    ASSERT_TRUE(png::read(folder + "/frame-000002.png", &black));
    EXPECT_EQ(black.width, 480);
    EXPECT_TRUE(uniform(black.pixels, 0, 0));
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

// Alone in a folder, without music.mp3: one warning, a video without sound.
TEST(CaptureTest, WithoutTheSoundtrackTheVideoIsSilent) {
    const std::string folder = folderFor("silent");
    fs::copy_file("./veltrano-capture", folder + "/veltrano-capture");
    const Outcome run = capture(folder + "/silent.mp4 --size 320x240 --from 1000 --to 1100", folder + "/veltrano-capture");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("warning"), std::string::npos) << run.errors;
    const DecodedMedia media = decoded(folder + "/silent.mp4");
    EXPECT_EQ(media.pictures.size(), 6u);
    EXPECT_FALSE(media.hasSound);
}

// SIGINT mid-way: the file is closed properly and what was captured plays.
TEST(CaptureTest, InterruptedCaptureLeavesAFileThatPlays) {
    const std::string path = folderFor("interrupted") + "/cut.mkv";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        freopen("/dev/null", "w", stderr);
        execl("./veltrano-capture", "veltrano-capture", path.c_str(), "--size", "320x240", "--from", "60000",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until frames are being written, then interrupt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < deadline &&
           !(fs::exists(path) && fs::file_size(path) > 200000))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    const DecodedMedia media = decoded(path);
    EXPECT_GT(media.pictures.size(), 0u);
    EXPECT_LT(media.pictures.size(), size_t((203000 - 60000) * 60 / 1000));
    EXPECT_NEAR(media.soundDuration(), media.pictureDuration(), 1.0 / 60);
}

}  // namespace
