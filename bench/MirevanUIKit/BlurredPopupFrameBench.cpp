// One frame of a blurred popup being dragged over a screen, drawn into the 390 × 844 window at scale
// 3, beside one frame of the same screen alone under the same finger.
#include <MirevanUIKit/BlurredPopupContainer.h>

#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <benchmark/benchmark.h>

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using mirevan::BlurredPopupContainer;
using mirevan::BlurredPopupContainerState;
using Detent = mirevan::BlurredPopupPresentationDetent;

ui::AnyView busyScreen() {
    std::vector<ui::AnyView> rows;
    for (int i = 0; i < 24; ++i)
        rows.push_back(ui::HStack({ui::Circle().fill(gfx::Color::hex(0x3366cc)) | ui::frame(24, 24),
                                   ui::Text("Message number " + std::to_string(i)), ui::Spacer()}) |
                       ui::padding(ui::EdgeInsets{4, 16, 4, 16}));
    return ui::ZStack(ui::Alignment::top(), {ui::Color::hex(0xf4e9dc) | ui::ignoresSafeArea(),
                                             ui::VStack(ui::HorizontalAlignment::leading, 0, rows)});
}

ui::AnyView popupContent(const BlurredPopupContainerState& state) {
    std::vector<ui::AnyView> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(ui::Text("Option " + std::to_string(i)) | ui::padding(12));
    return ui::VStack(ui::HorizontalAlignment::leading, 0, rows) |
           ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                       .minHeight = state.containerHeight,
                                       .alignment = ui::Alignment::top()});
}

// Presses at the popup's middle and moves the finger a point up or down each frame.
void dragFrames(benchmark::State& state, ui::AnyView screen) {
    platform::ManualClockScope clock;
    ui::Window window;
    ui::ViewHost host(window, std::move(screen));
    ui::TestDriver driver(host);
    driver.advance(1);  // risen to its lowest detent
    ui::Point finger{195, 600};
    driver.pointer(ui::PointerEvent::Kind::down, finger);
    for (int i = 0; i < 20; ++i) {
        finger.y -= 1;
        driver.advance(1 / 60.0);
        driver.pointer(ui::PointerEvent::Kind::move, finger);
    }
    double step = -1;
    for (auto _ : state) {
        finger.y += step;
        if (finger.y < 560 || finger.y > 620) step = -step;
        driver.advance(1 / 60.0);
        driver.pointer(ui::PointerEvent::Kind::move, finger);
        benchmark::DoNotOptimize(window.render());
    }
}

void BM_ScreenAloneFrame(benchmark::State& state) {
    dragFrames(state, busyScreen());
}
BENCHMARK(BM_ScreenAloneFrame)->Unit(benchmark::kMillisecond);

void BM_BlurredPopupDraggedOverScreenFrame(benchmark::State& state) {
    dragFrames(state, ui::ZStack(ui::Alignment::center(),
                                 {busyScreen(),
                                  BlurredPopupContainer(true, {Detent::large(), Detent::relative(0.5)}, false,
                                                        std::nullopt, std::nullopt, popupContent)}));
}
BENCHMARK(BM_BlurredPopupDraggedOverScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
