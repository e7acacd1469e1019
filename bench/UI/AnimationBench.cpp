// Animation frames of a screen of 200 moving squares, and the cost of a spring's settling time.
#include <UI/UI.h>

#include <Reactive/Published.h>
#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

struct Shift : platform::ObservableObject {
    platform::Published<double> x{this, 0};
};

struct Grid {
    platform::ui::ObservedObject<Shift> shift;
    AnyView body() const {
        std::vector<AnyView> rows;
        for (int i = 0; i < 200; ++i)
            rows.push_back(Color(gfx::Color::blue()) | frame(10, 2) | offset(shift->x, 0) |
                           opacity(1 - shift->x / 200));
        return VStack(HorizontalAlignment::center, 0, rows);
    }
};

void BM_AnimationFrame(benchmark::State& state) {
    platform::ManualClockScope clock;
    Window window;
    auto shift = std::make_shared<Shift>();
    ViewHost host(window, Grid{shift});
    withAnimation(Animation::linear(1e6), [&] { shift->x = 100; });
    host.update();
    for (auto _ : state) {
        clock->advance(1 / 60.0);  // one display-link frame: sample and redraw
    }
}
BENCHMARK(BM_AnimationFrame);

void BM_SpringSettlingDuration(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Animation::spring(0.55, 0.6).duration());
}
BENCHMARK(BM_SpringSettlingDuration);

}  // namespace
