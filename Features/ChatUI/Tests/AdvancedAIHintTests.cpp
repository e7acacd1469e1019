#include <ChatUI/AdvancedAIHint.h>
#include <ChatUI/AdvancedAIWidget.h>

#include <MirevanUIKit/ItemsFrames.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

namespace mirevan::ChatUI {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

class HintAdvancedAI final : public AdvancedAIWidgetInteracting {
public:
    platform::AnyPublisher<bool, platform::Never> isAdvancedModeEnabledPublisher() const override {
        return platform::eraseToAnyPublisher(enabled);
    }
    platform::AnyPublisher<RemainingMessages, platform::Never> remainingMessagesPublisher() const override {
        return platform::eraseToAnyPublisher(remaining);
    }
    void setAdvancedModeEnabled(bool value) override { requests.push_back(value); }
    platform::CurrentValueSubject<bool> enabled{false};
    platform::CurrentValueSubject<RemainingMessages> remaining{std::optional<std::int64_t>(3)};
    std::vector<bool> requests;
};

class NoPrompts final : public AdvancedAIPromptsInteracting {
public:
    platform::AnyPublisher<std::optional<std::string>, platform::Never> currentPromptIdPublisher()
        const override {
        return platform::eraseToAnyPublisher(current);
    }
    platform::Task<void> stopCurrentPrompt() override { co_return; }
    platform::CurrentValueSubject<std::optional<std::string>> current{std::nullopt};
};

struct HintCalls {
    int toggleSelected = 0, promptsSelected = 0, closed = 0, screenTapped = 0;
};

class HintRoot final : public AdvancedAIHintViewModel {
public:
    std::optional<AdvancedAIHintState> advancedAIHintState() const override { return state; }
    std::shared_ptr<AdvancedAIWidgetViewModel> advancedAIWidgetViewModel() const override { return widget; }
    void point(bool atToggle, bool atPrompts, std::shared_ptr<HintCalls> calls) {
        objectWillChange.send();
        state = AdvancedAIHintState{};
        if (atToggle) state->toggle = AdvancedAIHintState::Item{[calls] { ++calls->toggleSelected; }};
        if (atPrompts) state->prompts = AdvancedAIHintState::Item{[calls] { ++calls->promptsSelected; }};
        state->onClose = [calls] { ++calls->closed; };
    }
    std::optional<AdvancedAIHintState> state;
    std::shared_ptr<AdvancedAIWidgetViewModel> widget;
};

// A stand-in screen: the header's switch at the top right (when shown) and the prompts button at the
// given x near the bottom; the whole screen counts taps that reach it.
struct HintScreen {
    std::shared_ptr<HintRoot> root;
    double promptsX = 20;
    bool showsSwitch = true;
    std::shared_ptr<HintCalls> calls;
    ui::AnyView body() const {
        using namespace ui;
        auto c = calls;
        std::vector<AnyView> layers{Color(gfx::Color::hex(0x303030)) | ignoresSafeArea() |
                                    onTapGesture([c] { ++c->screenTapped; })};
        if (showsSwitch && root->widget)
            layers.push_back(AnyView(AdvancedAIWidget(root->widget)) |
                             itemsFrameAnchor(AdvancedAIHintItem::advancedAIToggle) | position(320, 80));
        layers.push_back(Color(gfx::Color::red()) | frame(34, 34) |
                         itemsFrameAnchor(AdvancedAIHintItem::promptsButton) | position(promptsX + 17, 700));
        return ZStack(Alignment::topLeading(), layers) | advancedAIHint(root, true);
    }
};

class AdvancedAIHintTest : public ::testing::Test {
protected:
    void show(double promptsX = 20, bool showsSwitch = true) {
        driver_.reset();
        host_.reset();
        host_ = std::make_unique<ui::ViewHost>(window_, HintScreen{root_, promptsX, showsSwitch, calls_});
        driver_ = std::make_unique<ui::TestDriver>(*host_);
        driver_->settle();
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
    }

    platform::ManualClockScope clock_;
    ui::Window window_;
    std::shared_ptr<HintAdvancedAI> advancedAI_ = std::make_shared<HintAdvancedAI>();
    std::shared_ptr<HintRoot> root_ = [this] {
        auto root = std::make_shared<HintRoot>();
        root->widget =
            AdvancedAIWidgetViewModel::make(advancedAI_, std::make_shared<NoPrompts>(), [] { return false; });
        return root;
    }();
    std::shared_ptr<HintCalls> calls_ = std::make_shared<HintCalls>();
    std::unique_ptr<ui::ViewHost> host_;
    std::unique_ptr<ui::TestDriver> driver_;
};

TEST_F(AdvancedAIHintTest, WithoutAStateOrAFrameNothingIsDrawnAndTouchesPassThrough) {
    show();
    EXPECT_FALSE(driver_->exists("advancedAIHint"));
    driver_->tap(ui::Point{200, 400});
    EXPECT_EQ(calls_->screenTapped, 1);

    root_->point(true, false, calls_);
    show(20, false);  // the header shows no switch: nothing to point at
    EXPECT_FALSE(driver_->exists("advancedAIHint"));
    driver_->tap(ui::Point{200, 400});
    EXPECT_EQ(calls_->screenTapped, 2);
    EXPECT_EQ(calls_->closed, 0);
}

TEST_F(AdvancedAIHintTest, TheSwitchCopySelectsWithoutFlippingAndATapElsewhereCloses) {
    root_->point(true, false, calls_);
    show();
    driver_->advance(1.5);
    ASSERT_TRUE(driver_->exists("advancedAIHint.toggle"));
    EXPECT_TRUE(driver_->findText("Explore Advanced AI"));
    const auto copy = driver_->frame("advancedAIHint.toggle");
    const auto real = driver_->frame("advancedAIWidget");
    EXPECT_NEAR(copy.maxX(), real.maxX(), 1) << "the copy lies over the real switch";
    EXPECT_NEAR(copy.midY(), real.midY(), 1);
    driver_->tap("advancedAIHint.toggle");
    EXPECT_EQ(calls_->toggleSelected, 1);
    EXPECT_TRUE(advancedAI_->requests.empty());
    driver_->tap(ui::Point{200, 500});
    EXPECT_EQ(calls_->closed, 1);
    EXPECT_EQ(calls_->screenTapped, 0);
    // The top is tinted blue, the bottom left clear.
    gfx::Image image = window_.render();
    auto top = image.pixel(30, 30 * 3), bottom = image.pixel(200 * 3, 840 * 3);
    EXPECT_GT(top.b, top.r + 0.15);
    EXPECT_LT(std::abs(bottom.b - bottom.r), 0.1);
    window_.writePNG(::testing::TempDir() + "advanced_ai_hint_toggle.png");
}

TEST_F(AdvancedAIHintTest, ThePromptsTextGoesWhereThereIsRoom) {
    struct Case {
        double x;
        bool textOnLeft;
    };
    // The window is 390 wide; the button is 34 wide.
    for (Case c : {Case{160, true}, Case{100, false}, Case{300, true}, Case{20, false}}) {
        root_->point(false, true, calls_);
        show(c.x);
        driver_->advance(1.5);
        ASSERT_TRUE(driver_->exists("advancedAIHint.prompts")) << c.x;
        const auto button = driver_->frame("advancedAIHint.prompts");
        const auto text = driver_->frame("advancedAIHint.text");
        EXPECT_NEAR(button.minX(), c.x, 1) << c.x;
        EXPECT_EQ(text.maxX() <= button.minX(), c.textOnLeft) << c.x;
    }
    driver_->tap("advancedAIHint.prompts");
    EXPECT_EQ(calls_->promptsSelected, 1);
    EXPECT_EQ(calls_->closed, 0);
    window_.writePNG(::testing::TempDir() + "advanced_ai_hint_prompts.png");
}

}  // namespace
}  // namespace mirevan::ChatUI
