// One display-link frame of a loading screen: 30 pulsing skeleton blocks with staggered starts and a
// turning spinner, sampled and drawn into the 390 × 844 window at scale 3.
#include <MirevanUIKit/ShimmerAnimation.h>
#include <MirevanUIKit/Spinner.h>

#include <Runtime/ManualClock.h>
#include <UI/UI.h>

#include <benchmark/benchmark.h>

namespace {

namespace ui = platform::ui;
using mirevan::ShimmerAnimation;
using mirevan::Spinner;

struct LoadingScreen {
    ui::AnyView body() const {
        std::vector<ui::AnyView> rows;
        for (int i = 0; i < 30; ++i)
            rows.push_back(ShimmerAnimation(i * 0.083) | ui::frame(i % 3 == 0 ? 350.0 : 200.0, 18) |
                           ui::cornerRadius(6));
        return ui::ZStack(ui::Alignment::center(), {ui::Color::black() | ui::ignoresSafeArea(),
                                                    ui::VStack(ui::HorizontalAlignment::leading, 8, rows),
                                                    Spinner(Spinner::Style::light, Spinner::Size::large())});
    }
};

void BM_ShimmerBlocksAndSpinnerFrame(benchmark::State& state) {
    platform::ManualClockScope clock;
    ui::Window window;
    ui::ViewHost host(window, LoadingScreen{});
    host.update();
    for (int i = 0; i < 120; ++i) clock->advance(1 / 60.0);  // every block has started pulsing
    for (auto _ : state) {
        clock->advance(1 / 60.0);
        benchmark::DoNotOptimize(window.render());
    }
}
BENCHMARK(BM_ShimmerBlocksAndSpinnerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
