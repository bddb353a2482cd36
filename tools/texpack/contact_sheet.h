// A contact sheet: every texture of a pack on one PNG, in pack order, each
// framed and labelled with its name and size, so a person can review the
// whole pack at a glance. Depends on text.h and tools/common (png_io).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "png_io.h"

namespace texpack {

struct SheetItem {
    std::string label;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 8-bit RGB, rows top first, as the picture reads
};

png::Image makeContactSheet(const std::vector<SheetItem>& items);

}  // namespace texpack
