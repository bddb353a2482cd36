// Track overview picture; see preview.h.
#include "preview.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "sequencer.h"

namespace music {
namespace {

// At 44100 samples a second, integer division gives 5512 samples a column, so eight columns cover
// slightly under a second. Cues and ticks are placed with the same factor of 8.
constexpr int kColumnsPerSecond = 8;
constexpr int kWaveHeight = 256;
constexpr int kRulerHeight = 16;
constexpr double kBassEdgeHz = 150, kTrebleEdgeHz = 4000;

// One picture column holds the largest absolute sample of either channel and each band's mean
// square over the column.
struct Column {
  float peak = 0;
  double power[3] = {0, 0, 0};  // bass, middle, treble
  double total() const { return power[0] + power[1] + power[2]; }
};

std::vector<Column> measureColumns(const StereoAudio& audio) {
  const std::size_t perColumn = kSampleRate / kColumnsPerSecond;
  // Rounds up so that a partial block at the end still gets a column. For example, 10 s is 441000
  // samples, which gives 81 columns, the last holding 40 samples. An empty track gives no columns
  // and a zero-width image.
  std::vector<Column> columns((audio.left.size() + perColumn - 1) / perColumn);
  Svf bass, treble;
  bass.setup(kBassEdgeHz, 0.707, kSampleRate);
  treble.setup(kTrebleEdgeHz, 0.707, kSampleRate);
  for (std::size_t i = 0; i < audio.left.size(); ++i) {
    const float mono = 0.5f * (audio.left[i] + audio.right[i]);
    const float low = bass.process(mono, FilterMode::LowPass);
    const float high = treble.process(mono, FilterMode::HighPass);
    // The middle band is whatever the low-pass and high-pass outputs leave, so the three bands add
    // back to the mono signal.
    const float middle = mono - low - high;
    Column& column = columns[i / perColumn];
    column.peak = std::max({column.peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    column.power[0] += low * low / perColumn;
    column.power[1] += middle * middle / perColumn;
    column.power[2] += high * high / perColumn;
  }
  return columns;
}

void setPixel(png::Image* image, int x, int y, const std::uint8_t rgb[3]) {
  if (x < 0 || y < 0 || x >= image->width || y >= image->height) return;
  std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 3];
  // Each channel keeps the larger value, so overlapping strokes never darken one another and the
  // drawing order does not change the picture.
  for (int c = 0; c < 3; ++c) p[c] = std::max(p[c], rgb[c]);
}

void drawVertical(png::Image* image, int x, int top, int bottom, const std::uint8_t rgb[3]) {
  for (int y = top; y < bottom; ++y) setPixel(image, x, y, rgb);
}

// Half-heights in pixels, linear in amplitude up to full scale.
int heightOf(double amplitude) { return static_cast<int>(std::clamp(amplitude, 0.0, 1.0) * (kWaveHeight / 2)); }

void drawColumn(png::Image* image, int x, const Column& column) {
  // The floor keeps a silent column from dividing by zero. Its shares are then 0, so it draws in
  // the base level 60.
  const double total = std::max(column.total(), 1e-12);
  std::uint8_t bright[3], dim[3];
  for (int c = 0; c < 3; ++c) {
    // Channel c follows the square root of band c's share of the power. A column of pure bass
    // draws bright (255, 60, 60) and dim (85, 20, 20).
    const double share = std::sqrt(column.power[c] / total);
    bright[c] = static_cast<std::uint8_t>(60 + 195 * share);
    dim[c] = static_cast<std::uint8_t>(bright[c] / 3);
  }
  const int centre = kWaveHeight / 2;
  // Loudness is the root of the summed band powers: a total of 0.25 gives 0.5, which is a
  // half-height of 64 pixels.
  const int peak = heightOf(column.peak), loudness = heightOf(std::sqrt(total));
  // Each stroke covers centre ± height plus one row, so even silence leaves a one-pixel centre
  // line.
  drawVertical(image, x, centre - peak, centre + peak + 1, dim);
  drawVertical(image, x, centre - loudness, centre + loudness + 1, bright);
}

}  // namespace

png::Image drawPreview(const StereoAudio& audio, const std::vector<double>& cues) {
  const std::vector<Column> columns = measureColumns(audio);
  png::Image image;
  image.width = static_cast<int>(columns.size());
  image.height = kWaveHeight + kRulerHeight;
  image.channels = 3;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
  const std::uint8_t cueGrey[3] = {60, 60, 60}, cueYellow[3] = {230, 200, 40}, tickWhite[3] = {200, 200, 200};
  for (double cue : cues) {
    // Truncates seconds to a column, so a cue at 68.5 s lands on column 548.
    const int x = static_cast<int>(cue * kColumnsPerSecond);
    drawVertical(&image, x, 0, kWaveHeight, cueGrey);
    drawVertical(&image, x, kWaveHeight + kRulerHeight / 2, kWaveHeight + kRulerHeight, cueYellow);
  }
  for (int x = 0; x < image.width; ++x) drawColumn(&image, x, columns[static_cast<std::size_t>(x)]);
  for (int second = 0; second * kColumnsPerSecond < image.width; ++second) {
    // Ten-second ticks run 8 rows down from row 256 and the others 4, which leaves rows 264 to 271
    // to the yellow cue marks.
    const int length = second % 10 == 0 ? kRulerHeight / 2 : kRulerHeight / 4;
    drawVertical(&image, second * kColumnsPerSecond, kWaveHeight, kWaveHeight + length, tickWhite);
  }
  return image;
}

}  // namespace music
