// Any bytes as "shaders.cfg" and as a scrambled source: the parser stays in
// bounds, every line it keeps is a loadable name or an empty unusable one,
// and unscrambling then scrambling gives the bytes back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shaderlib/shader_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const shadersrc::ShaderList list = shadersrc::parseShaderList(data, size);
    if (list.lines.size() > size_t(shadersrc::kMaxListLines)) std::abort();
    for (const shadersrc::ListLine& line : list.lines) {
        if (line.name.size() > shadersrc::kMaxNameLength) std::abort();
        if (!line.usable && !line.name.empty()) std::abort();
        if (line.name.find('\0') != std::string::npos) std::abort();
    }
    const std::string text = shadersrc::unscramble(data, size);
    const std::vector<unsigned char> bytes = shadersrc::scramble(text);
    if (bytes.size() != size || (size > 0 && std::memcmp(bytes.data(), data, size) != 0)) std::abort();
    return 0;
}
