// veltrano-music: renders the show's soundtrack and writes it as MP3, and on
// request as a 16-bit WAV for analysis and as an overview picture.
//   veltrano-music OUT.mp3 [--wav OUT.wav] [--preview OUT.png]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "mp3_encoder.h"
#include "preview.h"
#include "renderer.h"
#include "soundtrack.h"
#include "wav_writer.h"

namespace {

constexpr int kKilobitsPerSecond = 192;

struct Options {
  std::string mp3Path;
  std::string wavPath;
  std::string previewPath;
};

bool parseArguments(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--wav" && i + 1 < argc) {
      options->wavPath = argv[++i];
    } else if (arg == "--preview" && i + 1 < argc) {
      options->previewPath = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options->mp3Path.empty()) {
      options->mp3Path = arg;
    } else {
      return false;
    }
  }
  return !options->mp3Path.empty();
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) std::fprintf(stderr, "veltrano-music: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArguments(argc, argv, &options)) {
    std::fprintf(stderr, "usage: veltrano-music OUT.mp3 [--wav OUT.wav] [--preview OUT.png]\n");
    return 2;
  }
  music::StereoAudio audio;
  std::string error;
  if (!music::renderSong(music::soundtrack(), music::RenderSettings{}, &audio, &error)) {
    std::fprintf(stderr, "veltrano-music: %s\n", error.c_str());
    return 1;
  }
  std::vector<unsigned char> mp3;
  if (!music::encodeMp3(audio.left.data(), audio.right.data(), audio.left.size(), kKilobitsPerSecond, &mp3, &error)) {
    std::fprintf(stderr, "veltrano-music: %s\n", error.c_str());
    return 1;
  }
  if (!writeFile(options.mp3Path, mp3)) return 1;
  if (!options.wavPath.empty() &&
      !writeFile(options.wavPath, music::encodeWav16(audio.left.data(), audio.right.data(), audio.left.size())))
    return 1;
  if (!options.previewPath.empty() &&
      !png::write(options.previewPath, music::drawPreview(audio, music::soundtrack().cues), &error)) {
    std::fprintf(stderr, "veltrano-music: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
