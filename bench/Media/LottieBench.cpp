// The launch screen's logo: reading it, drawing one frame at the launch screen's size, and one
// frame of it playing in a window (sampled, drawn and put on the surface).
#include <Media/LottieAnimationView.h>

#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;
using namespace platform::media;

namespace {

std::string logoText() {
    const auto file = std::filesystem::path(MIREVAN_MEDIA_FIXTURES) / "mirevan_logo_anim.json";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LogoRead(benchmark::State& state) {
    std::string text = logoText();
    for (auto _ : state) benchmark::DoNotOptimize(LottieAnimation::fromData(text));
}
BENCHMARK(BM_LogoRead)->Unit(benchmark::kMicrosecond);

// One frame at the launch screen's 375 × 207.6 points, 3 pixels a point.
void BM_LogoFrame(benchmark::State& state) {
    auto logo = LottieAnimation::fromData(logoText());
    double frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(logo->render(frame, gfx::Size{375, 207.6}, 3));
        frame = frame >= 89 ? 0 : frame + 1;
    }
}
BENCHMARK(BM_LogoFrame)->Unit(benchmark::kMicrosecond);

void BM_LogoPlayingFrameInAWindow(benchmark::State& state) {
    ManualClockScope clock;
    ui::Window surface;
    auto window = std::make_shared<ui::UIWindow>(surface);
    auto view = std::make_shared<LottieAnimationView>(LottieAnimation::fromData(logoText()),
                                                      gfx::Rect{7.5, 211, 375, 207.6});
    view->loopMode = LottieLoopMode::loop;
    window->addSubview(view);
    view->play();
    surface.render();
    for (auto _ : state) {
        clock->advance(1.0 / 60);
        window->layoutAndDisplay();
        benchmark::DoNotOptimize(surface.render());
    }
}
BENCHMARK(BM_LogoPlayingFrameInAWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
