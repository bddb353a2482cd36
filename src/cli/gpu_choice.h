// Which GL device a program that draws off-screen uses: `--gpu auto|software|N`
// on the command line, or the same values in VELTRANO_GPU for scripts and a
// cluster's tasks. auto prefers a GPU and falls back to the software
// renderer; software never touches a GPU; N is a device as the off-screen
// context numbers them. Pure: the platform layer reads the environment and
// opens the device. Depends on CLI11.
#pragma once
#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace cli {

struct GpuChoice {
    enum Kind { kAuto, kSoftware, kDevice } kind = kAuto;
    int device = 0;       // kDevice: the device's number, from 0
    bool given = false;   // false: nobody chose (VELTRANO_GPU may then)
};

// Reads "auto", "software" or a device number; false with the reason.
bool parseGpuChoice(std::string_view text, GpuChoice* choice, std::string* reason);
// "auto", "software" or the number: the text parseGpuChoice reads.
std::string gpuChoiceText(const GpuChoice& choice);

// Adds --gpu to `app`, filling *choice (given set) when it appears.
void addGpuOption(CLI::App& app, GpuChoice* choice);

}  // namespace cli
