/*
 * Reads and writes the --gpu value. parseGpuChoice maps "auto", "software" or a non-negative
 * device number to a GpuChoice with given set, gpuChoiceText writes one back in the same words,
 * and addGpuOption installs a CLI11 callback that runs the parser on the option's text and turns a
 * refusal into a ValidationError.
 */
#include "cli/gpu_choice.h"

#include <charconv>

namespace cli {

bool parseGpuChoice(std::string_view text, GpuChoice* choice, std::string* reason) {
    if (text == "auto" || text == "software") {
        *choice = {text == "auto" ? GpuChoice::kAuto : GpuChoice::kSoftware, 0, true};
        return true;
    }
    int device = -1;
    // from_chars takes no '+' and no spaces; "-1" parses but fails device < 0, "3x" stops short of
    // the end, and a number beyond int fails with result_out_of_range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), device);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || device < 0) {
        *reason = "'" + std::string(text) + "' is not auto, software or a device number (0, 1, ...)";
        return false;
    }
    *choice = {GpuChoice::kDevice, device, true};
    return true;
}

std::string gpuChoiceText(const GpuChoice& choice) {
    switch (choice.kind) {
        case GpuChoice::kAuto: return "auto";
        case GpuChoice::kSoftware: return "software";
        case GpuChoice::kDevice: break;
    }
    // Only kDevice gets here.
    return std::to_string(choice.device);
}

void addGpuOption(CLI::App& app, GpuChoice* choice) {
    app.add_option_function<std::string>(
           "--gpu",
           [choice](const std::string& text) {
               std::string reason;
               if (!parseGpuChoice(text, choice, &reason)) throw CLI::ValidationError("--gpu", reason);
           },
           "the GL device: auto (a GPU when there is one, else software), software, or a device number "
           "(default: VELTRANO_GPU, else auto)")
        ->type_name("auto|software|N");
}

}  // namespace cli
