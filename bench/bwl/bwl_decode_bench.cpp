// Decode speed of BWL against OpenJPEG's 5/3 coder on the same 512 x 512
// colour picture at the same compressed size, both on one thread, both
// writing interleaved 8-bit pixels. Reports throughput, PSNR against the
// source and the speed ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "bwl/bwl_encoder.h"
#include "openjpeg_peer.h"
#include "test_picture.h"

namespace {

constexpr int kSide = 512;

struct Fixture {
    std::vector<uint8_t> source = bwl_tools::makeTestPicture(kSide, kSide, 3);
    std::vector<uint8_t> bwlStream = bwl::encode(source.data(), kSide, kSide, 3);  // texture-pack settings
    std::vector<uint8_t> j2kStream = bwl_bench::encodeJ2k(source, kSide, kSide, bwlStream.size());
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

// Decodes as the texture bank does (fresh decoder, BGR, depth 0); returns RGB
// for the PSNR.
std::vector<uint8_t> decodeBwlAsRgb(const std::vector<uint8_t>& stream) {
    bwl::BwlDecoder decoder;
    std::vector<uint8_t> bgr(size_t(kSide) * kSide * 3);
    decoder.setBgrOutput(true);
    if (!decoder.decode(stream.data(), stream.size(), bgr.data(), bgr.size()).ok()) return {};
    for (size_t i = 0; i < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
    return bgr;
}

void reportPicture(benchmark::State& state, size_t compressedBytes, double quality) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 3);
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(kSide) * kSide * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["stream_bytes"] = double(compressedBytes);
    state.counters["psnr_db"] = quality;
}

void BM_BwlDecode(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
    // One decoder for every picture, as a loader decoding a whole pack would
    // keep it: its buffers then already have their size.
    bwl::BwlDecoder decoder;
    decoder.setBgrOutput(true);
    decoder.setOutputBitDepth(0);
    for (auto _ : state) {
        if (!decoder.decode(f.bwlStream.data(), f.bwlStream.size(), pixels.data(), pixels.size()).ok()) {
            state.SkipWithError("BWL decode failed");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    reportPicture(state, f.bwlStream.size(), psnr(f.source, decodeBwlAsRgb(f.bwlStream)));
}

void BM_OpenJpegDecode(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        if (!bwl_bench::decodeJ2k(f.j2kStream, &pixels)) {
            state.SkipWithError("OpenJPEG decode failed");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    reportPicture(state, f.j2kStream.size(), psnr(f.source, pixels));
}

BENCHMARK(BM_BwlDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenJpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps what the summary needs while the console shows the usual table.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Result& r = results[run.run_name.function_name];
            r.milliseconds = run.GetAdjustedCPUTime();
            r.psnr = run.counters.at("psnr_db");
            r.bytes = run.counters.at("stream_bytes");
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Result {
        double milliseconds = 0, psnr = 0, bytes = 0;
    };
    std::map<std::string, Result> results;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.results.find("BM_BwlDecode");
    const auto peer = reporter.results.find("BM_OpenJpegDecode");
    if (ours == reporter.results.end() || peer == reporter.results.end()) return 0;
    const double megapixels = double(kSide) * kSide * 1e-6;
    std::printf("\n%d x %d RGB test picture, one thread\n", kSide, kSide);
    for (const auto& [name, r] : {*ours, *peer}) {
        std::printf("  %-18s %7.0f bytes  %7.3f ms  %7.1f Mpixel/s  PSNR %.2f dB\n", name.c_str(), r.bytes,
                    r.milliseconds, megapixels / (r.milliseconds * 1e-3), r.psnr);
    }
    std::printf("  speed ratio (OpenJPEG time / BWL time): %.2f\n", peer->second.milliseconds / ours->second.milliseconds);
    benchmark::Shutdown();
    return 0;
}
