// MP3 encoding through libmp3lame; see mp3_encoder.h.
#include "mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "sequencer.h"

namespace music {
namespace {

// The output buffer is sized once for a chunk of this many frames and reused for every chunk and
// for the flush.
constexpr std::size_t kChunkFrames = 8192;
constexpr int kLameQuality = 2;  // 0 best … 9 fastest; 2 is LAME's recommended high quality

// Lets lame_close run on every return path, including the error returns.
struct LameCloser {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

// Returns an empty pointer when lame_init fails or lame_init_params rejects the settings. Input
// and output rates are equal, so LAME does no resampling.
Lame openEncoder(int kilobitsPerSecond) {
  Lame lame(lame_init());
  if (!lame) return lame;
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_brate(lame.get(), kilobitsPerSecond);
  lame_set_quality(lame.get(), kLameQuality);
  // Reserves the first frame for the LAME/Info header that is filled in after the flush.
  lame_set_bWriteVbrTag(lame.get(), 1);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) lame.reset();
  return lame;
}

// LAME's worst case for a chunk, from its documentation: 1.25 × samples + 7200.
std::size_t bufferBytesFor(std::size_t frames) { return frames + frames / 4 + 7200; }

}  // namespace

bool encodeMp3(const float* left, const float* right, std::size_t frames, int kilobitsPerSecond,
               std::vector<unsigned char>* out, std::string* error) {
  out->clear();
  Lame lame = openEncoder(kilobitsPerSecond);
  if (!lame) {
    *error = "libmp3lame refused the settings (bit rate " + std::to_string(kilobitsPerSecond) + " kbit/s)";
    return false;
  }
  std::vector<unsigned char> buffer(bufferBytesFor(kChunkFrames));
  // Feeds the audio in chunks: 20000 frames go in as 8192, 8192 and 3616. With zero frames the
  // loop is skipped, but the flush and header still run.
  for (std::size_t done = 0; done < frames; done += kChunkFrames) {
    const std::size_t count = std::min(kChunkFrames, frames - done);
    // May return 0 while LAME holds samples back internally; only a negative value is an error.
    const int bytes = lame_encode_buffer_ieee_float(lame.get(), left + done, right + done, static_cast<int>(count),
                                                    buffer.data(), static_cast<int>(buffer.size()));
    if (bytes < 0) {
      *error = "libmp3lame failed to encode (code " + std::to_string(bytes) + ")";
      return false;
    }
    out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);
  }
  // Emits the frames still buffered inside LAME, together with the final padding.
  const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) {
    *error = "libmp3lame failed to flush (code " + std::to_string(flushed) + ")";
    return false;
  }
  out->insert(out->end(), buffer.begin(), buffer.begin() + flushed);
  // The first frame was left blank for the header that only now knows the
  // totals; it is written over it in place.
  const std::size_t tagBytes = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  // The header overwrites the start of the output, so it must fit within the bytes already
  // written.
  if (tagBytes == 0 || tagBytes > out->size()) {
    *error = "libmp3lame produced no LAME header frame";
    return false;
  }
  std::memcpy(out->data(), buffer.data(), tagBytes);
  return true;
}

}  // namespace music
