// One animation frame of a chat screen drawn at scale 3: twelve gradient bubbles, one of them growing
// and pushing those below it down; in the second, every bubble casts a soft shadow.
#include <UI/UI.h>

#include <Reactive/Published.h>
#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

struct Growth : platform::ObservableObject {
    platform::Published<double> extra{this, 0};
};

struct ChatScreen {
    platform::ui::ObservedObject<Growth> growth;
    bool shadows = false;
    AnyView body() const {
        gfx::LinearGradient mine{
            gfx::Gradient::evenly({gfx::Color::hex(0x7B5CFA), gfx::Color::hex(0x4B8BFF)}), {0, 0}, {1, 1}};
        gfx::LinearGradient theirs{
            gfx::Gradient::evenly({gfx::Color::hex(0x2E2F3A), gfx::Color::hex(0x454759)}), {0, 0}, {1, 1}};
        std::vector<AnyView> bubbles;
        for (int i = 0; i < 12; ++i) {
            bool own = i % 2 == 1;
            double height = 40 + (i == 5 ? growth->extra : 0.0);
            AnyView bubble = Text("Message number " + std::to_string(i)) | font(gfx::Font::system(15)) |
                             foregroundColor(gfx::Color::white()) | frame(240, height) |
                             background(RoundedRectangle(18).fill(own ? mine : theirs));
            if (shadows) bubble = bubble | shadow(gfx::Shadow{gfx::Color::black().opacity(0.4), 8, 0, 3});
            bubbles.push_back(bubble | frame(FlexibleFrame{
                                           .maxWidth = 1e9,
                                           .alignment = own ? Alignment::trailing() : Alignment::leading()}));
        }
        return VStack(HorizontalAlignment::center, 8.0, bubbles) | padding(16) |
               frame(FlexibleFrame{.maxWidth = 1e9, .maxHeight = 1e9, .alignment = Alignment::top()}) |
               background(Color::hex(0x14141C) | ignoresSafeArea());
    }
};

void BM_ChatAnimationFrame(benchmark::State& state) {
    platform::ManualClockScope clock;
    Window window;
    auto growth = std::make_shared<Growth>();
    ViewHost host(window, ChatScreen{growth, state.range(0) != 0});
    benchmark::DoNotOptimize(window.render());
    withAnimation(Animation::linear(1e6), [&] { growth->extra = 1e6; });
    host.update();
    for (auto _ : state) {
        clock->advance(1 / 60.0);  // the bubble grows a little: its node and those below are written
        benchmark::DoNotOptimize(window.render());
    }
}
BENCHMARK(BM_ChatAnimationFrame)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
