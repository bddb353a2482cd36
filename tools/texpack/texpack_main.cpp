// veltrano-texpack: builds the show's texture pack and its contact sheet.
//
//   veltrano-texpack --output textures.pak [--contact-sheet sheet.png] [--threads N]
//   veltrano-texpack --input textures.pak --contact-sheet sheet.png
//
// With --input the sheet shows an existing pack; otherwise the pack is built.
// Depends on pack_builder.h, texture_pack_reader.h, decoded_image.h, contact_sheet.h.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "decoded_image.h"
#include "pack_builder.h"
#include "texture_pack_reader.h"

namespace {

struct Options {
    std::string output, input, sheet;
    int threads = 0;
};

int usage() {
    std::fprintf(stderr,
                 "usage: veltrano-texpack --output PACK [--contact-sheet PNG] [--threads N]\n"
                 "       veltrano-texpack --input PACK --contact-sheet PNG\n");
    return 2;
}

bool parseArguments(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (flag == "--output") options->output = value;
        else if (flag == "--input") options->input = value;
        else if (flag == "--contact-sheet") options->sheet = value;
        else if (flag == "--threads") options->threads = std::atoi(value.c_str());
        else return false;
    }
    bool build = !options->output.empty() && options->input.empty();
    bool review = !options->input.empty() && options->output.empty() && !options->sheet.empty();
    return build || review;
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes beside the target and renames, so a failed run never leaves half a pack.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool writeContactSheet(const std::vector<uint8_t>& pack, const std::string& path, std::string* error) {
    texpack::ReadPack parsed;
    if (!texpack::readPack(pack.data(), pack.size(), &parsed, error)) return false;
    std::vector<texpack::SheetItem> items;
    for (const texpack::ReadEntry& r : parsed.entries) {
        texpack::DecodedImage image;
        if (!texpack::decodeEntry(r.entry, &image, error)) return false;
        std::string label = r.entry.name + "  " + std::to_string(image.width) + "x" + std::to_string(image.height);
        items.push_back({label, image.width, image.height, std::move(image.rgb)});
    }
    return png::write(path, texpack::makeContactSheet(items), error);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, &options)) return usage();
    std::string error;
    std::vector<uint8_t> pack;
    if (!options.input.empty()) {
        if (!readFile(options.input, &pack)) {
            std::fprintf(stderr, "veltrano-texpack: cannot read %s\n", options.input.c_str());
            return 1;
        }
    } else {
        if (!texpack::buildShippedPack(options.threads, &pack, &error)) {
            std::fprintf(stderr, "veltrano-texpack: %s\n", error.c_str());
            return 1;
        }
        if (!writeFile(options.output, pack)) {
            std::fprintf(stderr, "veltrano-texpack: cannot write %s\n", options.output.c_str());
            return 1;
        }
    }
    if (!options.sheet.empty() && !writeContactSheet(pack, options.sheet, &error)) {
        std::fprintf(stderr, "veltrano-texpack: contact sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
