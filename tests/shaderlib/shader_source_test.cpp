/*
 * Tests the shadersrc helpers and NamedRegistry. scramble shifts each byte by its position within
 * its line, and unscramble reverses the shift for any byte value. parseShaderList splits list
 * bytes into lines, keeping a slot for each line it cannot use, and stops at kMaxListLines. The
 * registry appends records by name and finds the first exact match.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/named_registry.h"
#include "shaderlib/shader_source.h"

namespace {

using shadersrc::parseShaderList;
using shadersrc::scramble;
using shadersrc::unscramble;

// Feeds the scrambled buffer straight back through unscramble.
std::string unscrambled(const std::vector<unsigned char>& bytes) { return unscramble(bytes.data(), bytes.size()); }

TEST(ShaderScramble, StoresEachByteShiftedByItsPositionInTheLine) {
    // c = (s + K - p) mod 256, p restarting at 1 after each newline.
    const std::vector<unsigned char> bytes = scramble("ab\nc");
    const int k = shadersrc::kScrambleOffset;
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], static_cast<unsigned char>('a' - k + 1));
    EXPECT_EQ(bytes[1], static_cast<unsigned char>('b' - k + 2));
    // The newline itself is the third byte of the first line, so it takes position 3. The next
    // byte, 'c', starts a new line at position 1.
    EXPECT_EQ(bytes[2], static_cast<unsigned char>('\n' - k + 3));
    EXPECT_EQ(bytes[3], static_cast<unsigned char>('c' - k + 1));
}

TEST(ShaderScramble, RoundTripsEveryByteAndLongLines) {
    std::string text;
    for (int i = 0; i < 256; ++i) text.push_back(static_cast<char>(i));
    // The 1000-byte and 300-byte lines push the position well past 255, so the shift must wrap
    // modulo 256 and still round-trip.
    text += std::string(1000, 'x') + "\n\n" + std::string(300, '\xff') + "\nend";
    EXPECT_EQ(unscrambled(scramble(text)), text);
    // A null buffer of length zero yields an empty string.
    EXPECT_EQ(unscramble(nullptr, 0), "");
}

// One list input with the names and usable flags expected for each line, in order.
struct ListCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> names;
    std::vector<bool> usable;
};

// A line that is too long, or that holds a NUL or a control byte, keeps its slot with an empty
// name and usable false, so the lines after it keep their indices.
TEST(ShaderList, SplitsLinesAndKeepsTheIndexOfUnusableOnes) {
    const std::string longest(99, 'n');
    const std::string tooLong(100, 'n');
    const std::vector<ListCase> cases = {
        {"plain", "a\nb\nc\n", {"a", "b", "c"}, {true, true, true}},
        {"no final newline", "a\nb", {"a", "b"}, {true, true}},
        {"carriage returns", "a\r\nb\r\n", {"a", "b"}, {true, true}},
        {"empty line", "a\n\nb\n", {"a", "", "b"}, {true, true, true}},
        {"99 characters fit", longest + "\n", {longest}, {true}},
        {"100 do not", tooLong + "\nb\n", {"", "b"}, {false, true}},
        {"overlong past any buffer", std::string(5000, 'x') + "\nb\n", {"", "b"}, {false, true}},
        {"NUL inside", std::string("a\0b\nc\n", 6), {"", "c"}, {false, true}},
        {"control byte", "a\x01\nc\n", {"", "c"}, {false, true}},
        {"empty file", "", {}, {}},
    };
    for (const ListCase& c : cases) {
        const auto list = parseShaderList(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        ASSERT_EQ(list.lines.size(), c.names.size()) << c.label;
        // Every case stays under the line limit, so each list must be complete.
        EXPECT_TRUE(list.complete) << c.label;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(list.lines[i].name, c.names[i]) << c.label << " line " << i;
            EXPECT_EQ(list.lines[i].usable, c.usable[i]) << c.label << " line " << i;
        }
    }
}

TEST(ShaderList, StopsAtTheLineLimit) {
    std::string bytes;
    // The loop writes kMaxListLines + 1 lines, one past the limit.
    for (int i = 0; i <= shadersrc::kMaxListLines; ++i) bytes += "p\n";
    const auto list = parseShaderList(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(list.lines.size(), static_cast<size_t>(shadersrc::kMaxListLines));
    EXPECT_FALSE(list.complete);
}

// Only payload is added, defaulting to 7, so recordAt can be checked to return the record that add
// created.
struct TestRecord : NamedRecord {
    int payload = 7;
};

TEST(NamedRegistry, LookupFindsTheFirstExactNameAndAddAppends) {
    NamedRegistry<TestRecord> registry;
    EXPECT_EQ(registry.lookup("a"), -1);
    EXPECT_EQ(registry.add("a"), 0);
    EXPECT_EQ(registry.add("ab"), 1);
    // A duplicate name is appended under a new index rather than merged.
    EXPECT_EQ(registry.add("a"), 2);
    EXPECT_EQ(registry.count(), 3);
    // With "a" at both 0 and 2, lookup returns the first, 0.
    EXPECT_EQ(registry.lookup("a"), 0);
    EXPECT_EQ(registry.lookup("ab"), 1);
    EXPECT_EQ(registry.lookup("A"), -1) << "names are case-sensitive";
    EXPECT_EQ(registry.lookup(nullptr), -1);
    EXPECT_EQ(registry.recordAt(1)->payload, 7);
    // Index 3 is one past the three records, and -1 is negative; both give nullptr.
    EXPECT_EQ(registry.recordAt(3), nullptr);
    EXPECT_EQ(registry.recordAt(-1), nullptr);
}

TEST(NamedRegistry, AnOverlongNameIsNeverTruncatedIntoAnother) {
    NamedRegistry<TestRecord> registry;
    const std::string longest(99, 'n');
    const std::string tooLong(100, 'n');
    EXPECT_EQ(registry.add(longest.c_str()), 0);
    EXPECT_STREQ(registry.recordAt(0)->name, longest.c_str());
    // The 100-character name still takes a slot, but it is stored empty, so it can never match the
    // 99-character name.
    EXPECT_EQ(registry.add(tooLong.c_str()), 1);
    EXPECT_STREQ(registry.recordAt(1)->name, "");
    EXPECT_EQ(registry.lookup(tooLong.c_str()), -1);
    EXPECT_EQ(registry.lookup(longest.c_str()), 0);
}

}  // namespace
