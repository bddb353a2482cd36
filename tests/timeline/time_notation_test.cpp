// The DemoTime notation every program's time options share: each accepted
// form gives its milliseconds, each refused text a reason that names it.
#include "timeline/time_notation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TimeNotationTest, EveryFormGivesItsMilliseconds) {
    const struct {
        const char* text;
        int64_t ms;
    } cases[] = {
        {"0", 0},
        {"65250", 65250},
        {"1:05.250", 65250},
        {"1:05.5", 65500},
        {"3:23", 203000},
        {"bubbles", 98000},
        {"bubbles+2500", 100500},
        {"bubbles+0:02.5", 100500},
        {"bubbles+0", 98000},
        {"title+5999", 5999},      // the last millisecond of the first scene
        {"blobs-2+4999", 174999},  // a name with a digit and a dash
        {"end-card+0:10.999", 199999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t ms = -1;
        std::string reason;
        EXPECT_TRUE(parseDemoTime(c.text, &ms, &reason)) << reason;
        EXPECT_EQ(ms, c.ms);
    }
}

TEST(TimeNotationTest, RefusalsSayWhatIsWrong) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"abc", "'abc' is neither a time (milliseconds or m:ss.mmm) nor a scene's name"},
        {"-5", "'-5' is neither a time"},
        {"203001", "203001 is past the end of the show (3:23.000)"},
        {"bubbles+13000", "'bubbles+13000' lies past the end of bubbles, which lasts 0:13.000"},
        {"title+6000", "lies past the end of title"},
        {"bubbles+99999999999999999", "lies past the end of bubbles"},
        {"nosuch+100", "'nosuch+100': 'nosuch' is not a scene's name"},
        {"old-film-begin+10", "'old-film-begin' is not a scene's name"},  // a bracket, not a scene
        {"+100", "'' is not a scene's name"},
        {"bubbles+", "'bubbles+': after the + comes a time into the scene"},
        {"bubbles+-5", "after the + comes a time"},
        {"bubbles+2.5", "after the + comes a time"},  // no seconds form: 2.5 is not milliseconds
        {"bubbles+1+2", "after the + comes a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t ms = -1;
        std::string reason;
        EXPECT_FALSE(parseDemoTime(c.text, &ms, &reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(ms, -1);
    }
}

}  // namespace
