// Whole-buffer MP3 decoding through libmpg123's feed interface.
#include "mp3_decode.h"

#include <mpg123.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

struct HandleCloser {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

}  // namespace

// Every return path after this frees the mpg123 handle through HandleCloser, including the early
// error returns.
bool decodeMp3(const std::vector<unsigned char>& bytes, DecodedAudio* out, std::string* error) {
  int code = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &code));
  if (!handle) {
    *error = "mpg123_new failed";
    return false;
  }
  mpg123_handle* mh = handle.get();
  // Gapless mode lets the decoder trim the encoder delay and padding, which the round-trip test
  // relies on to get back exactly the frames it encoded; quiet stops the library printing its own
  // messages.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // This clears every allowed output format, so the only ones accepted are 32-bit float at 32,
  // 44.1 or 48 kHz, mono or stereo.
  mpg123_format_none(mh);
  for (long rate : {32000L, 44100L, 48000L})
    mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(mh) != MPG123_OK || mpg123_feed(mh, bytes.data(), bytes.size()) != MPG123_OK) {
    *error = std::string("mpg123 feed: ") + mpg123_strerror(mh);
    return false;
  }
  // mpg123_read reports bytes, not samples, so 'done' is divided by sizeof(float) below; 64 KiB
  // holds 16384 floats.
  std::vector<unsigned char> buffer(1 << 16);
  while (true) {
    std::size_t done = 0;
    code = mpg123_read(mh, buffer.data(), buffer.size(), &done);
    const float* decoded = reinterpret_cast<const float*>(buffer.data());
    // Samples go in before the code is checked, so data returned together with any code is kept.
    out->samples.insert(out->samples.end(), decoded, decoded + done / sizeof(float));
    if (code == MPG123_NEW_FORMAT) {
      int encoding = 0;
      mpg123_getformat(mh, &out->rate, &out->channels, &encoding);
    } else if (code == MPG123_NEED_MORE || code == MPG123_DONE) {
      break;  // everything was fed at once, so this is the end
    } else if (code != MPG123_OK) {
      *error = std::string("mpg123 read: ") + mpg123_strerror(mh);
      return false;
    }
  }
  // Success needs a format to have been reported; if no frame ever decoded, channels stays 0 and
  // this returns false.
  return out->channels > 0;
}

std::vector<unsigned char> readFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // An unreadable or missing file gives an empty vector, which callers treat as absent.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
