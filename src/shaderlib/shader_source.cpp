// Scramble and shader-list parsing for the shader library.
#include "shaderlib/shader_source.h"

#include <algorithm>

namespace shadersrc {

// Example: a stored byte 200 at position 3 of its line gives (200 + 77 − 3) mod 256 = 18.
std::string unscramble(const unsigned char* bytes, size_t length) {
    std::string text;
    text.reserve(length);
    int32_t position = 1;
    for (size_t i = 0; i < length; ++i) {
        // Storing the remainder as one byte keeps it modulo 256, whatever its sign.
        const char c = static_cast<char>((bytes[i] + kScrambleOffset - position) % kScrambleModulus);
        text.push_back(c);
        // A newline resets the count, so each line's positions start at 1 and stay within 1 to
        // 256.
        position = c == '\n' ? 1 : position % kScrambleModulus + 1;  // only p mod M matters
    }
    return text;
}

std::vector<unsigned char> scramble(const std::string& text) {
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size());
    int32_t position = 1;
    for (char c : text) {
        const int value = static_cast<unsigned char>(c) - kScrambleOffset + position;
        // The second modulo turns a negative remainder positive: 'A' (65) at position 1 gives 65 −
        // 77 + 1 = −11, stored as 245, and unscramble gives (245 + 77 − 1) mod 256 = 65 back.
        bytes.push_back(static_cast<unsigned char>((value % kScrambleModulus + kScrambleModulus) % kScrambleModulus));
        position = c == '\n' ? 1 : position % kScrambleModulus + 1;  // only p mod M matters
    }
    return bytes;
}

namespace {

bool isUsableName(const std::string& name) {
    if (name.size() > kMaxNameLength) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

ListLine makeLine(const unsigned char* begin, const unsigned char* end) {
    // Only one CR directly before the newline is dropped.
    if (end > begin && end[-1] == '\r') --end;
    ListLine line;
    // An overlong name is never copied: it cannot be loaded anyway.
    if (static_cast<size_t>(end - begin) <= kMaxNameLength) line.name.assign(begin, end);
    line.usable = static_cast<size_t>(end - begin) <= kMaxNameLength && isUsableName(line.name);
    if (!line.usable) line.name.clear();
    return line;
}

}  // namespace

ShaderList parseShaderList(const unsigned char* bytes, size_t length) {
    ShaderList list;
    const unsigned char* cursor = bytes;
    // A null buffer gives an empty, complete list.
    const unsigned char* const end = bytes + (bytes ? length : 0);
    while (cursor < end) {
        // Checked before adding, so a file of exactly kMaxListLines lines stays complete; only
        // bytes left after the last allowed line mark it cut.
        if (static_cast<int>(list.lines.size()) == kMaxListLines) {
            list.complete = false;
            break;
        }
        const unsigned char* newline = std::find(cursor, end, static_cast<unsigned char>('\n'));
        list.lines.push_back(makeLine(cursor, newline));
        // A final newline ends the scan without adding an empty last line.
        cursor = newline == end ? end : newline + 1;
    }
    return list;
}

}  // namespace shadersrc
