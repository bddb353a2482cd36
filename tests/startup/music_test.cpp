// The soundtrack through SDL_mixer on SDL's silent driver, in the run folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/music_player.h"

namespace {

// Each test of this fixture starts on SDL's dummy audio driver, even if an earlier test changed
// the variable.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MusicTest, PlaysTheSoundtrackOnTheSilentDriver) {
    MusicPlayer player;
    player.play("music.mp3");
    EXPECT_TRUE(player.playing());
    player.stop();
    EXPECT_FALSE(player.playing());
}

TEST_F(MusicTest, MissingOrBadFileLeavesTheShowSilent) {
    MusicPlayer player;
    player.play("no-such-music.mp3");
    EXPECT_FALSE(player.playing());
    // A file that exists but is not an MP3 must also leave the player stopped.
    player.play("shaders.cfg");  // not an MP3
    EXPECT_FALSE(player.playing());
    player.stop();
}

TEST(MusicWithoutDeviceTest, NoAudioDriverLeavesTheShowSilent) {
    // The overwrite flag of 1 replaces any driver already set, so no audio device can be opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MusicPlayer player;
    player.play("music.mp3");
    EXPECT_FALSE(player.playing());
    player.stop();
}

}  // namespace
