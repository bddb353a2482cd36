// The byte-level formats of the shader library, without GL or file I/O: the
// scramble of ".vsp"/".fsp" sources and the line list of "shaders.cfg".
// Both take bytes plus a length and enforce explicit limits, so tests and
// fuzzers drive them directly. Depends on the standard library only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shadersrc {

// Source byte c is stored as s with c = (s + K - p) mod M, p being the byte's
// 1-based position in its line. M = 256 keeps every byte representable.
constexpr int kScrambleOffset = 77;    // K
constexpr int kScrambleModulus = 256;  // M

// Limits at the boundary: bigger inputs are treated as damaged.
constexpr int64_t kMaxSourceBytes = 1 << 20;
constexpr int64_t kMaxListBytes = 1 << 20;
constexpr int kMaxListLines = 1024;
constexpr size_t kMaxNameLength = 99;  // a record's name field less its NUL

std::string unscramble(const unsigned char* bytes, size_t length);
std::vector<unsigned char> scramble(const std::string& text);

struct ListLine {
    std::string name;
    // False when the line cannot be a name (longer than kMaxNameLength, or
    // holding a NUL or another control byte): it keeps its index but loads
    // nothing.
    bool usable = true;
};

struct ShaderList {
    std::vector<ListLine> lines;
    // False when the list was cut at kMaxListLines.
    bool complete = true;
};

// Splits "shaders.cfg" into names: one per line, the newline (and a CR
// before it, as text mode would drop) removed. A last line without a
// newline is still a whole name.
ShaderList parseShaderList(const unsigned char* bytes, size_t length);

}  // namespace shadersrc
