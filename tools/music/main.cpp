// veltrano-music: renders the show's soundtrack and writes it as MP3, and on
// request as a 16-bit WAV for analysis and as an overview picture.
//   veltrano-music OUT.mp3 [--wav OUT.wav] [--preview OUT.png]
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_places.h"
#include "mp3_encoder.h"
#include "preview.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/stop_request.h"
#include "renderer.h"
#include "soundtrack.h"
#include "wav_writer.h"

namespace {

// Passed to the encoder; it matches the rate named in the help text.
constexpr int kKilobitsPerSecond = 192;

// An empty wavPath or previewPath means that output is not written.
struct Options {
  std::string mp3Path;
  std::string wavPath;
  std::string previewPath;
};

// The command line; every output's folder is checked before the seconds
// of rendering.
cli::Outcome parseArguments(const std::vector<std::string>& args, Options* options) {
  CLI::App app("Renders the show's soundtrack as a 192 kbit/s MP3 file.", "veltrano-music");
  app.add_option("OUT.mp3", options->mp3Path, "the MP3 file to write")->required();
  app.add_option("--wav", options->wavPath, "also write a 16-bit WAV file");
  app.add_option("--preview", options->previewPath, "also draw an overview picture (PNG)");
  const cli::Outcome parsed = cli::parse(app, args);
  // Help requests and parse errors go straight back for main to finish, before any path is
  // checked.
  if (!parsed.run()) return parsed;
  // Ties each option's name to its path and required extension, so every message names the option
  // at fault.
  struct Output { const char* name; const std::string* path; const char* extension; };
  const Output outputs[] = {
      {"OUT.mp3", &options->mp3Path, ".mp3"}, {"--wav", &options->wavPath, ".wav"}, {"--preview", &options->previewPath, ".png"}};
  for (const Output& output : outputs) {
    // Optional outputs that were not asked for are skipped.
    if (output.path->empty()) continue;
    // Each file holds the format its name says.
    if (const std::string problem = cli::extensionProblem(output.name, *output.path, {output.extension}); !problem.empty())
      return cli::usageError(problem);
    // A file that cannot be written is reported now, under its option name, rather than after the
    // whole song has been rendered.
    if (const std::string problem = cli::fileOutputProblem(*output.path, cli::kBuildStepReplaces); !problem.empty())
      return cli::failure(std::string(output.name) + ": " + problem);
  }
  return {};
}

// Prints the writer's message and returns false, so each caller just returns 1.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string error;
  if (writeWholeFile(path, bytes.data(), bytes.size(), &error)) return true;
  diagnostics::print("%s", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A signal removes the output being written (see program/output_file.h).
  diagnostics::setProgramName("veltrano-music");
  stop_request::install(stop_request::Mode::kAtOnce);
  Options options;
  const cli::Outcome outcome = parseArguments(cli::arguments(argc, argv), &options);
  if (!outcome.run()) return cli::finish(outcome);
  music::StereoAudio audio;
  std::string error;
  // Renders with default settings. soundtrack() is called again for the preview's cues.
  if (!music::renderSong(music::soundtrack(), music::RenderSettings{}, &audio, &error)) {
    diagnostics::print("%s", error.c_str());
    return 1;
  }
  std::vector<unsigned char> mp3;
  // The frame count is taken from the left channel, so right must be at least as long.
  if (!music::encodeMp3(audio.left.data(), audio.right.data(), audio.left.size(), kKilobitsPerSecond, &mp3, &error)) {
    diagnostics::print("%s", error.c_str());
    return 1;
  }
  // The MP3 is written first. A later WAV or preview failure returns 1 but leaves the MP3 file in
  // place.
  if (!writeFile(options.mp3Path, mp3)) return 1;
  if (!options.wavPath.empty() &&
      !writeFile(options.wavPath, music::encodeWav16(audio.left.data(), audio.right.data(), audio.left.size())))
    return 1;
  if (!options.previewPath.empty() &&
      !png::write(options.previewPath, music::drawPreview(audio, music::soundtrack().cues), &error)) {
    diagnostics::print("%s", error.c_str());
    return 1;
  }
  return 0;
}
