// The shipped texture list: every entry of the pack in pack order, with its
// name, size, entry type and the generator that draws it. The scenes address
// neighbours by index (CAUST00.BWL + k, T_0000.BWL + k, CREDITS1.BMP + shot),
// so the order is part of the format. Depends on generators.h.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture.h"

namespace texpack {

struct TextureRecipe {
    std::string name;
    int width = 0, height = 0;
    uint16_t type = 0;  // 11 on the first cube face
    std::function<Picture()> generate;
};

const std::vector<TextureRecipe>& shippedTextures();

}  // namespace texpack
