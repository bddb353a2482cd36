// same_film A B: exit 0 when the two files decode to the same pictures at
// the same times and the same sound, bit for bit; otherwise says where they
// first differ and exits 1. For tests that compare films made by other
// processes (the cluster test).
#include <cstdio>
#include <string>

#include "decoded_media.h"

namespace {

std::string firstDifference(const DecodedMedia& a, const DecodedMedia& b) {
    if (a.width != b.width || a.height != b.height) return "the picture sizes";
    if (a.pictures.size() != b.pictures.size())
        return std::to_string(a.pictures.size()) + " pictures, not " + std::to_string(b.pictures.size());
    for (size_t i = 0; i < a.pictures.size(); ++i)
        if (a.pictures[i] != b.pictures[i]) return "picture " + std::to_string(i);
    if (a.pictureTimes != b.pictureTimes || a.frameRate != b.frameRate) return "the pictures' times";
    if (a.hasSound != b.hasSound || a.sampleRate != b.sampleRate || a.channels != b.channels ||
        a.soundStart != b.soundStart)
        return "the sound's format or start";
    if (a.sound != b.sound) return "the sound";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: same_film A B\n");
        return 2;
    }
    DecodedMedia a, b;
    std::string error;
    if (!decodeMedia(argv[1], &a, &error) || !decodeMedia(argv[2], &b, &error)) {
        std::fprintf(stderr, "same_film: %s\n", error.c_str());
        return 1;
    }
    if (const std::string difference = firstDifference(a, b); !difference.empty()) {
        std::fprintf(stderr, "same_film: %s and %s differ: %s\n", argv[1], argv[2], difference.c_str());
        return 1;
    }
    return 0;
}
