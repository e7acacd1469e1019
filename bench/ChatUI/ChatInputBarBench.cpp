// A keystroke in the chat input bar to its drawn frame, in the 390 × 844 pt window at scale 3: the
// typed character reaches the bar's text, the host re-evaluates and lays out what changed, and the
// window draws the damaged pixels. p50 and p99 of the per-keystroke times are reported as counters.
#include <ChatUI/ChatInputBar.h>

#include <Reactive/ObservableObject.h>
#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

struct TypedText : platform::ObservableObject {
    std::string text;
    bool focused = true;
};

struct BarScreen {
    ui::ObservedObject<TypedText> model;
    ui::AnyView body() const {
        auto m = model.get();
        auto change = [m](auto apply) {
            m->objectWillChange.send();
            apply(*m);
        };
        mirevan::ChatUI::ChatInputBar bar(
            ui::Binding<std::string>(
                [m] { return m->text; },
                [change](std::string t) { change([&](TypedText& s) { s.text = std::move(t); }); }),
            ui::Binding<bool>::constant(true),
            ui::Binding<bool>([m] { return m->focused; },
                              [change](bool v) { change([&](TypedText& s) { s.focused = v; }); }),
            [] {}, [] { return ui::AnyView(ui::Color(gfx::Color::white()) | ui::frame(34, 34)); },
            [] { return ui::AnyView(ui::Color(gfx::Color::gray()) | ui::frame(34, 34)); });
        return ui::ZStack(ui::Alignment::bottom(),
                          {ui::Color(gfx::Color::hex(0x101830)) | ui::ignoresSafeArea(), ui::AnyView(bar)});
    }
};

void BM_KeystrokeToFrame(benchmark::State& state) {
    platform::ManualClockScope clock;
    ui::Window window;
    auto model = std::make_shared<TypedText>();
    ui::ViewHost host(window, BarScreen{model});
    ui::TestDriver driver(host);
    driver.settle();
    driver.focus("chatInputBar.text");
    window.render();
    std::vector<double> times;
    const std::string keys = "hello there, how was your day? ";
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        driver.typeText(std::string(1, keys[k++ % keys.size()]));
        benchmark::DoNotOptimize(window.render());
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (model->text.size() > 120) {
            state.PauseTiming();
            model->objectWillChange.send();
            model->text.clear();
            driver.settle();
            window.render();
            state.ResumeTiming();
        }
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p50_ms"] = times[times.size() / 2];
        state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
}
BENCHMARK(BM_KeystrokeToFrame)->Unit(benchmark::kMillisecond);

}  // namespace
