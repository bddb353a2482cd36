// Moving through the show by scene: lookups read from the schedule.
#include <gtest/gtest.h>

#include <string>

#include "timeline/scene_windows.h"

namespace {

// A null scene becomes "", so gaps in the schedule compare as an empty name.
std::string nameAt(int64_t T) {
    const ScheduleEntry* scene = sceneAt(T);
    return scene ? scene->name : "";
}

// Windows are half-open: a scene holds from its start up to, but not including, its end.
TEST(SceneWindowsTest, SceneAtCountsTheStartAndNotTheEnd) {
    EXPECT_EQ(nameAt(0), "title");
    EXPECT_EQ(nameAt(5999), "title");
    EXPECT_EQ(nameAt(6000), "soldiers-field");
    EXPECT_EQ(nameAt(21000), "") << "nothing is scheduled between 20 s and 22 s";
    EXPECT_EQ(nameAt(186750), "cube-reflection-recap");
    EXPECT_EQ(nameAt(199999), "end-card");
    EXPECT_EQ(nameAt(200000), "");
}

TEST(SceneWindowsTest, SceneStartsBeforeAndAfter) {
    const struct { int64_t T, next, previous; } cases[] = {
        {0, 6000, 0},
        {3000, 6000, 0},
        {6000, 22000, 0},            // just arrived at 6 s: back goes to the one before
        {6500, 22000, 0},            // within the grace
        {8000, 22000, 6000},
        {20500, 22000, 6000},
        {186000, 186750, 184000},
        {189500, kShowEndMs, 188250},
        {202000, kShowEndMs, 189000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextSceneStart(c.T), c.next) << c.T;
        // A grace of 1000 ms applies: within a second of a start (6000 and 6500), back skips to
        // the start before. At 8000 it returns 6000. Past the last scene, next gives kShowEndMs.
        EXPECT_EQ(previousSceneStart(c.T, 1000), c.previous) << c.T;
    }
}

TEST(SceneWindowsTest, FindsScenesByNameButNotTheBrackets) {
    ASSERT_NE(findScene("clouds-recap"), nullptr);
    EXPECT_EQ(findScene("clouds-recap")->start, 188250);
    // old-film-end is not a scene, so looking it up by name finds nothing.
    EXPECT_EQ(findScene("old-film-end"), nullptr);
    EXPECT_EQ(findScene("nosuchscene"), nullptr);
}

}  // namespace
