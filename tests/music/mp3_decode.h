// Test helper: decodes a whole MP3 held in memory with libmpg123, gapless
// (encoder delay and padding trimmed by the LAME header), to float samples.
#pragma once

#include <string>
#include <vector>

struct DecodedAudio {
  long rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

bool decodeMp3(const std::vector<unsigned char>& bytes, DecodedAudio* out, std::string* error);

std::vector<unsigned char> readFileBytes(const std::string& path);
