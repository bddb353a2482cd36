// Song to stereo samples; see renderer.h.
#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

#include "dsp.h"
#include "effects.h"
#include "sequencer.h"
#include "voice.h"

namespace music {
namespace {

// These constants shape the side-chain: a 3 ms (about 132 samples) linear dip, recovering with a
// 0.15 s time constant and cut off after 0.6 s, where the shape has fallen to exp(-4), about 0.02.
constexpr double kDuckAttackSeconds = 0.003;
constexpr double kDuckReleaseSeconds = 0.15;
constexpr double kDuckLengthSeconds = 0.6;
constexpr double kRumbleCutHz = 20;
constexpr double kLimiterLookaheadSeconds = 0.003;
constexpr double kLimiterReleaseSeconds = 0.12;
constexpr std::size_t kLanes = 2;  // units of parallel work; more threads than this have nothing to do

// Per-sample sums for one lane or for the whole song: the main and film stereo pairs plus the mono
// reverb and delay sends. Buses(0) is an empty placeholder.
struct Buses {
  explicit Buses(std::size_t n)
      : mainLeft(n, 0.0f), mainRight(n, 0.0f), filmLeft(n, 0.0f), filmRight(n, 0.0f), reverb(n, 0.0f), delay(n, 0.0f) {}
  std::vector<float> mainLeft, mainRight, filmLeft, filmRight, reverb, delay;
};

// How far the side-chain presses down at each sample, 0 … 1: a fast dip at
// every note of the instruments that drive it, recovering exponentially.
std::vector<float> duckCurve(const Song& song, const std::vector<ClipNotes>& clips, std::size_t n) {
  std::vector<float> curve(n, 0.0f);
  const std::size_t length = static_cast<std::size_t>(kDuckLengthSeconds * kSampleRate);
  for (const ClipNotes& clip : clips) {
    if (!song.instruments[clip.instrument].drivesDuck) continue;
    for (const Note& note : clip.notes) {
      for (std::size_t i = 0; i < length && static_cast<std::size_t>(note.start) + i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Once t passes the 3 ms attack the first factor is 1, so 0.15 s after a note the value is
        // exp(-1), about 0.37.
        const double shape = std::min(1.0, t / kDuckAttackSeconds) * std::exp(-t / kDuckReleaseSeconds);
        float& value = curve[static_cast<std::size_t>(note.start) + i];
        // Overlapping notes take the maximum, never the sum, so the curve stays within 0 … 1.
        value = std::max(value, static_cast<float>(shape));
      }
    }
  }
  return curve;
}

// Estimates a clip's rendering work as each note's held samples plus kSampleRate more, times the
// total unison copies of the instrument's layers. Four 0.5 s notes on layers of unison 3 and 1
// give 4 × (22050 + 44100) × 4 = 1058400.
double clipCost(const Song& song, const ClipNotes& clip) {
  double layerWork = 0;
  for (const Layer& layer : song.instruments[clip.instrument].layers) layerWork += layer.unison;
  double samples = 0;
  for (const Note& note : clip.notes) samples += static_cast<double>(note.length) + kSampleRate;
  return samples * layerWork;
}

// Deals the clips to a fixed number of lanes, dearest first to the least
// loaded one. Each lane sums its own clips in clip order and the lanes are
// added in lane order, so the result depends on the song alone, not on how
// many threads render the lanes.
std::vector<std::vector<std::size_t>> partition(const Song& song, const std::vector<ClipNotes>& clips) {
  std::vector<std::size_t> order(clips.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> cost(clips.size());
  for (std::size_t i = 0; i < clips.size(); ++i) cost[i] = clipCost(song, clips[i]);
  // The stable sort by falling cost keeps equal-cost clips in clip order, so the deal comes out
  // the same on every run.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
  std::vector<std::vector<std::size_t>> lanes(kLanes);
  std::vector<double> load(lanes.size(), 0.0);
  for (std::size_t index : order) {
    // min_element returns the first of equal loads, so ties go to the lower lane.
    const std::size_t least = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    lanes[least].push_back(index);
    load[least] += cost[index];
  }
  // Restores clip order inside each lane, which fixes the order in which its voices are summed.
  for (auto& lane : lanes) std::sort(lane.begin(), lane.end());
  return lanes;
}

// Holds references only, so the instrument, ramp and duck curve must outlive the mixVoice call.
struct VoiceMix {
  const Instrument& instrument;
  const Ramp& level;
  const std::vector<float>& duck;
};

void mixVoice(const VoiceMix& mix, std::int64_t start, const std::vector<float>& left, const std::vector<float>& right,
              Buses* buses) {
  const Instrument& instrument = mix.instrument;
  const bool film = instrument.bus == Bus::Film;
  std::vector<float>& outLeft = film ? buses->filmLeft : buses->mainLeft;
  std::vector<float>& outRight = film ? buses->filmRight : buses->mainRight;
  const std::size_t n = outLeft.size();
  for (std::size_t i = 0; i < left.size(); ++i) {
    const std::size_t s = static_cast<std::size_t>(start) + i;
    // Voice samples that fall past the song's last sample are dropped.
    if (s >= n) break;
    // Clip level is read at the absolute sample. With the duck curve at 1, an instrument with duck
    // 1.0 is silenced, one with 0.5 is halved, and one with duck 0 is untouched.
    const float gain = instrument.gain * mix.level.at(static_cast<std::int64_t>(s)) * (1.0f - instrument.duck * mix.duck[s]);
    const float l = left[i] * gain;
    const float r = right[i] * gain;
    outLeft[s] += l;
    outRight[s] += r;
    // Sends take the post-gain mono mix, so level ramps and ducking also shape what reaches the
    // reverb and delay.
    const float mono = 0.5f * (l + r);
    buses->reverb[s] += mono * instrument.reverbSend;
    buses->delay[s] += mono * instrument.delaySend;
  }
}

void renderClips(const Song& song, const std::vector<ClipNotes>& clips, const std::vector<std::size_t>& share,
                 const std::vector<float>& duck, Buses* buses) {
  // Reused for every voice: each layer of each note is passed to renderLayer through them and then
  // read back by mixVoice.
  std::vector<float> left, right;
  for (std::size_t index : share) {
    const ClipNotes& clipNotes = clips[index];
    const Clip& clip = song.clips[clipNotes.clip];
    const Instrument& instrument = song.instruments[clipNotes.instrument];
    const std::int64_t start = secondsToSample(clip.start), end = secondsToSample(clip.end);
    const Ramp level{start, end, clip.levelFrom, clip.levelTo};
    const Ramp tone{start, end, clip.toneFrom, clip.toneTo};
    for (const Note& note : clipNotes.notes) {
      for (const Layer& layer : instrument.layers) {
        renderLayer(layer, note, tone, &left, &right);
        mixVoice(VoiceMix{instrument, level, duck}, note.start, left, right, buses);
      }
    }
  }
}

Buses renderBuses(const Song& song, const std::vector<ClipNotes>& clips, int threads, std::size_t n) {
  const std::vector<float> duck = duckCurve(song, clips, n);
  const auto lanes = partition(song, clips);
  // Each lane allocates its n samples inside the thread that renders it.
  std::vector<Buses> perLane(lanes.size(), Buses(0));
  // Renders lanes first, first + step and so on. Each call writes only its own perLane entries and
  // only reads the shared song, clips and duck curve, so the threads share no written state.
  const auto renderLanes = [&](std::size_t first, std::size_t step) {
    const FlushDenormals flush;
    for (std::size_t lane = first; lane < lanes.size(); lane += step) {
      perLane[lane] = Buses(n);
      renderClips(song, clips, lanes[lane], duck, &perLane[lane]);
    }
  };
  // Clamps the thread count to 1 … kLanes: 0 or a negative value gives one thread, and 8 gives
  // two.
  const std::size_t workers = static_cast<std::size_t>(std::clamp(threads, 1, static_cast<int>(kLanes)));
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(renderLanes, t, workers);
  // The calling thread takes lane 0, and every workers-th lane after it, while the other threads
  // run.
  renderLanes(0, workers);
  for (std::thread& worker : pool) worker.join();
  // Lanes are added in lane order after all joins, so the sum is the same whether one thread or
  // two rendered them.
  Buses total = std::move(perLane[0]);
  for (std::size_t lane = 1; lane < perLane.size(); ++lane) {
    const Buses& part = perLane[lane];
    for (std::size_t i = 0; i < n; ++i) {
      total.mainLeft[i] += part.mainLeft[i];
      total.mainRight[i] += part.mainRight[i];
      total.filmLeft[i] += part.filmLeft[i];
      total.filmRight[i] += part.filmRight[i];
      total.reverb[i] += part.reverb[i];
      total.delay[i] += part.delay[i];
    }
  }
  return total;
}

// Applies a raised-cosine fade: the gain is 1 at fadeOutStart, 0.5 halfway and 0 at fadeOutEnd.
// Because f is clamped to 1, the gain stays 0 for every later sample.
void fadeOut(const Song& song, StereoAudio* audio) {
  const std::int64_t start = secondsToSample(song.fadeOutStart), end = secondsToSample(song.fadeOutEnd);
  const std::int64_t n = static_cast<std::int64_t>(audio->left.size());
  // Equal or reversed times, such as the defaults 0 and 0, mean no fade.
  if (end <= start) return;
  for (std::int64_t i = std::max<std::int64_t>(start, 0); i < n; ++i) {
    const double f = std::min(1.0, static_cast<double>(i - start) / static_cast<double>(end - start));
    const float gain = static_cast<float>(0.5 + 0.5 * std::cos(kPi * f));
    audio->left[static_cast<std::size_t>(i)] *= gain;
    audio->right[static_cast<std::size_t>(i)] *= gain;
  }
}

}  // namespace

// The order of steps matters. The film bus, reverb and delay are added onto the main bus in place,
// the rumble filter and fade follow, and the limiter comes last so its ceiling holds on the final
// samples.
bool renderSong(const Song& song, const RenderSettings& settings, StereoAudio* out, std::string* error) {
  const FlushDenormals flush;
  std::vector<ClipNotes> clips;
  if (!sequenceSong(song, &clips, error)) return false;
  // sequenceSong has already checked that the length lies in (0, 600] s, so n is at most 26460000
  // samples.
  const std::size_t n = static_cast<std::size_t>(secondsToSample(song.lengthSeconds));
  Buses buses = renderBuses(song, clips, settings.threads, n);
  out->left = std::move(buses.mainLeft);
  out->right = std::move(buses.mainRight);
  addFilmBus(buses.filmLeft, buses.filmRight, song.brake, &out->left, &out->right);
  addReverb(buses.reverb, song.reverbRoom, song.reverbDamping, &out->left, &out->right);
  addPingPongDelay(buses.delay, static_cast<std::size_t>(secondsToSample(song.delaySeconds)), song.delayFeedback,
                   &out->left, &out->right);
  highPass(&out->left, kRumbleCutHz);
  highPass(&out->right, kRumbleCutHz);
  fadeOut(song, out);
  // Converts dB to linear amplitude: the default −2.5 dB gives 10^(−0.125), about 0.75.
  limit(&out->left, &out->right, static_cast<float>(std::pow(10.0, settings.ceilingDb / 20.0)),
        kLimiterLookaheadSeconds, kLimiterReleaseSeconds);
  return true;
}

}  // namespace music
