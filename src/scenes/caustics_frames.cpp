/*
 * Maps a time in milliseconds to the bank index of its looping caustics frame.
 */
#include "scenes/caustics_frames.h"

#include "assets/texture_bank.h"

int causticsFrame(int64_t time) {
    const int64_t step = time / kCausticsFrameMs;
    // Adding the count before the second modulo keeps negative steps in 0..31: time -40 gives step
    // -1 and frame 31.
    const int64_t frame = ((step % kCausticsFrameCount) + kCausticsFrameCount) % kCausticsFrameCount;
    return textureBank.find("CAUST00.BWL") + int(frame);
}
