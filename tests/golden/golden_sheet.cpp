// golden-sheet: judges a new frame against its reference as the golden test
// does and, when they differ, writes a reference | new | difference sheet.
//   golden-sheet REFERENCE.png NEW.png SHEET.png
// Exit status: 0 unchanged, 1 changed (sheet written), 2 bad input. A
// missing reference counts as changed, with a black reference panel.
#include <cstdio>
#include <filesystem>
#include <string>

#include "golden_compare.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: golden-sheet REFERENCE.png NEW.png SHEET.png\n", stderr);
        return 2;
    }
    png::Image reference, actual;
    std::string error;
    if (!png::read(argv[2], &actual, &error) || actual.channels != 3) {
        std::fprintf(stderr, "golden-sheet: %s: %s\n", argv[2], error.empty() ? "not an RGB picture" : error.c_str());
        return 2;
    }
    const bool hasReference = std::filesystem::exists(argv[1]);
    if (hasReference && !png::read(argv[1], &reference, &error)) {
        std::fprintf(stderr, "golden-sheet: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    golden::Comparison result;
    if (hasReference && reference.width == actual.width && reference.height == actual.height && reference.channels == 3) {
        result = golden::compare(actual, reference);
        std::printf("%s\n", result.summary().c_str());
        if (result.matches()) return 0;
    } else {
        std::printf("%s\n", hasReference ? "the reference has another size" : "no reference yet");
        reference = {};
        result.diff = {};
    }
    if (!png::write(argv[3], golden::sheet(reference, actual, result.diff), &error)) {
        std::fprintf(stderr, "golden-sheet: %s\n", error.c_str());
        return 2;
    }
    return 1;
}
