// One drawn frame of the chat with the advanced-AI hint over it (the blue gradient, the text, the
// arrows and the glowing copy of the switch) beside the same chat alone, in the 390 × 844 pt window
// at scale 3. Each frame is drawn in full, as the first frame of the hint is.
#include <ChatUI/AdvancedAIHint.h>
#include <ChatUI/AdvancedAIWidget.h>

#include <MirevanUIKit/ItemsFrames.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>
#include <UI/UI.h>

#include <benchmark/benchmark.h>

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace mirevan::ChatUI;

class BenchAdvancedAI final : public AdvancedAIWidgetInteracting {
public:
    platform::AnyPublisher<bool, platform::Never> isAdvancedModeEnabledPublisher() const override {
        return platform::eraseToAnyPublisher(enabled);
    }
    platform::AnyPublisher<RemainingMessages, platform::Never> remainingMessagesPublisher() const override {
        return platform::eraseToAnyPublisher(remaining);
    }
    void setAdvancedModeEnabled(bool) override {}
    platform::CurrentValueSubject<bool> enabled{false};
    platform::CurrentValueSubject<RemainingMessages> remaining{std::optional<std::int64_t>(7)};
};

class BenchPrompts final : public AdvancedAIPromptsInteracting {
public:
    platform::AnyPublisher<std::optional<std::string>, platform::Never> currentPromptIdPublisher()
        const override {
        return platform::eraseToAnyPublisher(current);
    }
    platform::Task<void> stopCurrentPrompt() override { co_return; }
    platform::CurrentValueSubject<std::optional<std::string>> current{std::nullopt};
};

class BenchHintRoot final : public AdvancedAIHintViewModel {
public:
    std::optional<AdvancedAIHintState> advancedAIHintState() const override { return state; }
    std::shared_ptr<AdvancedAIWidgetViewModel> advancedAIWidgetViewModel() const override { return widget; }
    std::optional<AdvancedAIHintState> state;
    std::shared_ptr<AdvancedAIWidgetViewModel> widget;
};

// A chat stand-in: a header with the switch and twenty message bubbles.
struct BenchChat {
    std::shared_ptr<BenchHintRoot> root;
    bool withHint = false;
    ui::AnyView body() const {
        using namespace ui;
        std::vector<AnyView> rows;
        rows.push_back(
            HStack(VerticalAlignment::center, 0.0,
                   {Spacer(), AnyView(AdvancedAIWidget(root->widget)) |
                                  mirevan::itemsFrameAnchor(AdvancedAIHintItem::advancedAIToggle)}) |
            padding(10));
        for (int i = 0; i < 20; ++i)
            rows.push_back(
                Text(i % 2 ? "How was your day? Tell me everything." : "It was long, but good in the end.") |
                foregroundColor(gfx::Color::white()) | padding(12) |
                background(RoundedRectangle(16).fill(gfx::Color::hex(i % 2 ? 0x5A4FCF : 0x333344))) |
                frame(FlexibleFrame{.maxWidth = 1e9,
                                    .alignment = i % 2 ? Alignment::leading() : Alignment::trailing()}) |
                padding(EdgeInsets{2, 10, 2, 10}));
        AnyView chat = ZStack(Alignment::top(), {Color(gfx::Color::hex(0x101020)) | ignoresSafeArea(),
                                                 VStack(HorizontalAlignment::center, 0.0, rows)});
        return withHint ? chat | advancedAIHint(root, true) : chat;
    }
};

void drawChat(benchmark::State& state, bool withHint) {
    platform::ManualClockScope clock;
    ui::Window window;
    auto root = std::make_shared<BenchHintRoot>();
    root->widget = AdvancedAIWidgetViewModel::make(std::make_shared<BenchAdvancedAI>(),
                                                   std::make_shared<BenchPrompts>(), [] { return false; });
    root->state = AdvancedAIHintState{AdvancedAIHintState::Item{[] {}}, std::nullopt, [] {}};
    ui::ViewHost host(window, BenchChat{root, withHint});
    clock->advance(2);
    host.update();
    for (auto _ : state) benchmark::DoNotOptimize(window.renderInFull());
}

void BM_ChatFrameAlone(benchmark::State& state) {
    drawChat(state, false);
}
void BM_ChatFrameWithAdvancedAIHint(benchmark::State& state) {
    drawChat(state, true);
}
BENCHMARK(BM_ChatFrameAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatFrameWithAdvancedAIHint)->Unit(benchmark::kMillisecond);

}  // namespace
