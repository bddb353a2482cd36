// 16-bit stereo WAV in memory; see wav_writer.h.
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sequencer.h"

namespace music {
namespace {

// Appends the low `count` bytes of value, least significant first, the byte order RIFF fields use:
// 0x0102 with count 2 gives 0x02, then 0x01.
void putBytes(std::vector<unsigned char>* out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putTag(std::vector<unsigned char>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(tag[i]));
}

// Clamping first makes out-of-range samples saturate rather than wrap; lround rounds halves away
// from zero, so 0.5 gives 16384 and -1 gives -32767.
std::int16_t toPcm16(float x) {
  return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::vector<unsigned char> encodeWav16(const float* left, const float* right, std::size_t frames) {
  constexpr int kChannels = 2, kBytesPerSample = 2;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * kChannels * kBytesPerSample);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  putTag(&out, "RIFF");
  // The RIFF size counts every byte after its own eight: 100 frames make 400 data bytes, 436 here
  // and a 444-byte file.
  putBytes(&out, 36 + dataBytes, 4);
  putTag(&out, "WAVE");
  putTag(&out, "fmt ");
  putBytes(&out, 16, 4);
  putBytes(&out, 1, 2);  // PCM
  putBytes(&out, kChannels, 2);
  putBytes(&out, kSampleRate, 4);
  putBytes(&out, kSampleRate * kChannels * kBytesPerSample, 4);
  putBytes(&out, kChannels * kBytesPerSample, 2);
  putBytes(&out, 16, 2);
  putTag(&out, "data");
  putBytes(&out, dataBytes, 4);
  for (std::size_t i = 0; i < frames; ++i) {
    // Each frame is left then right; the uint16 cast keeps a negative sample's two's-complement
    // bits.
    putBytes(&out, static_cast<std::uint16_t>(toPcm16(left[i])), 2);
    putBytes(&out, static_cast<std::uint16_t>(toPcm16(right[i])), 2);
  }
  return out;
}

}  // namespace music
