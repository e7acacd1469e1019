// The welcome screen's clip (288 × 624, 96 pictures at 24 a second): opening it, and decoding and
// converting every picture to a bitmap, as a player item's thread does. A picture must take well
// under 1/24 s for the clip to keep pace.
#include <Media/VideoFile.h>

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace platform::media;

namespace {

const std::filesystem::path kWelcomeClip = MIREVAN_WELCOME_CLIP;

void BM_WelcomeClipOpen(benchmark::State& state) {
    for (auto _ : state) {
        VideoFile file(kWelcomeClip);
        benchmark::DoNotOptimize(file.duration());
    }
}
BENCHMARK(BM_WelcomeClipOpen)->Unit(benchmark::kMicrosecond);

void BM_WelcomeClipDecodeAll(benchmark::State& state) {
    std::int64_t pictures = 0;
    for (auto _ : state) {
        VideoFile file(kWelcomeClip);
        while (auto frame = file.nextFrame()) {
            benchmark::DoNotOptimize(frame->image.data());
            ++pictures;
        }
    }
    state.counters["pictures_per_s"] = benchmark::Counter(double(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WelcomeClipDecodeAll)->Unit(benchmark::kMillisecond);

}  // namespace
