// Fuzzes the DDS volume parser: any bytes give a refusal or a volume whose
// pixel count matches its sizes, never a read past the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assets/dds_volume.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dds::Volume volume = dds::parseVolume(data, size);
    if (volume.ok() && volume.pixels.size() != static_cast<size_t>(volume.width) * volume.height * volume.depth *
                                                   static_cast<size_t>(volume.bytesPerPixel))
        std::abort();
    return 0;
}
