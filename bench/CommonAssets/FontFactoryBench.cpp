// The cost of asking for an app face once it is registered (every label that sets its font does),
// and of laying a short title out with it.

#include <CommonAssets/FontFactory.h>
#include <Graphics/TextLayout.h>

#include <benchmark/benchmark.h>

namespace {

using mirevan::FontFactory::FontType;

void BM_FontFactoryFont(benchmark::State& state) {
    mirevan::FontFactory::font(FontType::panagram, 14);  // registers the file
    double size = 14;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mirevan::FontFactory::font(FontType::panagram, size));
        size = size == 14 ? 15 : 14;
    }
}
BENCHMARK(BM_FontFactoryFont);

void BM_TitleLayoutWithAppFace(benchmark::State& state) {
    platform::gfx::TextLayoutOptions options;
    options.font = mirevan::FontFactory::font(FontType::panagram, 14);
    for (auto _ : state) {
        platform::gfx::TextLayout layout("Tell me about your day", options);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(BM_TitleLayoutWithAppFace);

}  // namespace
