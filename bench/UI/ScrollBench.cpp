// One frame of scrolling: a wheel step through a scroll view over 10,000 lazy rows, laid out and
// written again, and a frame of a flick decelerating through it.
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

AnyView feed() {
    std::vector<int> ids(10000);
    for (int i = 0; i < 10000; ++i) ids[std::size_t(i)] = i;
    return ScrollView(LazyVStack(LazyContent::of(
                                     ids, [](int i) { return i; },
                                     [](int i) {
                                         return AnyView(
                                             HStack({Circle().fill(gfx::Color::blue()) | frame(40, 40),
                                                     Text("Message " + std::to_string(i)), Spacer()}) |
                                             padding(8));
                                     }),
                                 HorizontalAlignment::leading, 0));
}

void BM_WheelScrollFrame(benchmark::State& state) {
    platform::ManualClockScope clock;
    Window window;
    ViewHost host(window, feed());
    TestDriver driver(host);
    double dy = 10;
    for (auto _ : state) {
        if (!driver.scroll(Point{195, 400}, {0, dy})) state.SkipWithError("nothing scrolled");
        dy = -dy;  // back and forth over the same rows after the first pass
    }
}
BENCHMARK(BM_WheelScrollFrame);

void BM_DecelerationFrame(benchmark::State& state) {
    platform::ManualClockScope clock;
    Window window;
    ViewHost host(window, feed());
    TestDriver driver(host);
    for (auto _ : state) {
        state.PauseTiming();
        driver.drag({195, 700}, {195, 200}, 0.1, 10);  // a fast flick: seconds of deceleration
        state.ResumeTiming();
        driver.advance(1 / 60.0);  // one display frame of it
    }
}
BENCHMARK(BM_DecelerationFrame);

}  // namespace
