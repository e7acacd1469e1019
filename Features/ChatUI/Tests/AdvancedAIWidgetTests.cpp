#include <ChatUI/AdvancedAIWidget.h>
#include <ChatUI/ChatHapticEvents.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Sleep.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

namespace mirevan::ChatUI {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using Model = AdvancedAIWidgetViewModel;
using Remaining = AdvancedAIWidgetInteracting::RemainingMessages;

class SwitchAdvancedAI final : public AdvancedAIWidgetInteracting {
public:
    platform::AnyPublisher<bool, platform::Never> isAdvancedModeEnabledPublisher() const override {
        return platform::eraseToAnyPublisher(enabled);
    }
    platform::AnyPublisher<Remaining, platform::Never> remainingMessagesPublisher() const override {
        return platform::eraseToAnyPublisher(remaining);
    }
    void setAdvancedModeEnabled(bool value) override {
        requests.push_back(value);
        enabled.send(value);
    }
    platform::CurrentValueSubject<bool> enabled{false};
    platform::CurrentValueSubject<Remaining> remaining{std::nullopt};
    std::vector<bool> requests;
};

class RunningPrompts final : public AdvancedAIPromptsInteracting {
public:
    platform::AnyPublisher<std::optional<std::string>, platform::Never> currentPromptIdPublisher()
        const override {
        return platform::eraseToAnyPublisher(current);
    }
    platform::Task<void> stopCurrentPrompt() override {
        ++stops;
        return stop(stopSeconds, current);
    }
    static platform::Task<void> stop(double seconds,
                                     platform::CurrentValueSubject<std::optional<std::string>>& current) {
        co_await platform::sleep(seconds);
        current.send(std::nullopt);
    }
    platform::CurrentValueSubject<std::optional<std::string>> current{std::nullopt};
    int stops = 0;
    double stopSeconds = 1;
};

class ToggleEvents final : public AnalyticsOutput {
public:
    static std::shared_ptr<ToggleEvents> shared() {
        static auto events = [] {
            auto output = std::make_shared<ToggleEvents>();
            Analytics::addOutput(output);
            return output;
        }();
        return events;
    }
    void track(const AnalyticsEvent& event) override {
        if (event.name == "Advanced AI toggled")
            states.push_back(std::get<std::string>(event.properties.at("state").storage()));
    }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<std::string> states;
};

class AdvancedAIWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { events_->states.clear(); }
    std::shared_ptr<Model> make(bool tutorialDue = false) {
        auto model = Model::make(advancedAI_, prompts_, [tutorialDue] { return tutorialDue; });
        clock_->advance(0);
        return model;
    }
    void toggle(Model& model, bool value) {
        auto state = model.advancedAIState();
        if (auto* d = std::get_if<Model::DialogState>(&state)) d->onToggle(value);
        if (auto* p = std::get_if<Model::PromptState>(&state)) p->onFinish();
    }

    platform::ManualClockScope clock_;
    std::shared_ptr<SwitchAdvancedAI> advancedAI_ = std::make_shared<SwitchAdvancedAI>();
    std::shared_ptr<RunningPrompts> prompts_ = std::make_shared<RunningPrompts>();
    std::shared_ptr<ToggleEvents> events_ = ToggleEvents::shared();
};

TEST_F(AdvancedAIWidgetTest, StateFollowsModeAllowanceAndFinishing) {
    auto model = make();
    struct Case {
        bool enabled;
        std::optional<std::string> prompt;
        Remaining remaining;
        bool isPrompt, isOn, inProgress;
        std::optional<std::int64_t> count;
    };
    const std::vector<Case> cases = {
        {false, std::nullopt, std::nullopt, false, false, true, std::nullopt},
        {false, std::nullopt, std::optional<std::int64_t>(), false, false, false, std::nullopt},
        {true, std::nullopt, std::optional<std::int64_t>(0), false, true, false, 0},
        {true, std::nullopt, std::nullopt, false, true, true, std::nullopt},
        {false, "p1", std::optional<std::int64_t>(12), true, true, false, 12},
    };
    for (const auto& c : cases) {
        advancedAI_->enabled.send(c.enabled);
        prompts_->current.send(c.prompt);
        advancedAI_->remaining.send(c.remaining);
        clock_->advance(0);
        auto state = model->advancedAIState();
        EXPECT_EQ(std::holds_alternative<Model::PromptState>(state), c.isPrompt);
        EXPECT_EQ(model->isOn(), c.isOn);
        if (auto* d = std::get_if<Model::DialogState>(&state)) {
            EXPECT_EQ(d->isLoading, c.inProgress);
            EXPECT_EQ(d->isEnabled, c.isOn);
        }
        EXPECT_EQ(model->remainingMessagesCount(), c.count);
    }
}

TEST_F(AdvancedAIWidgetTest, SwitchingOnWaitsForADueTutorialAndReportsAtOnce) {
    auto model = make(true);
    bool tutorialDone = false;
    model->output = Model::Output{[&]() -> platform::Task<void> {
        co_await platform::sleep(5);
        tutorialDone = true;
    }};
    toggle(*model, true);
    clock_->advance(1);
    EXPECT_EQ(events_->states, (std::vector<std::string>{"on"}));
    EXPECT_TRUE(advancedAI_->requests.empty()) << "still in the tutorial";
    clock_->advance(5);
    EXPECT_TRUE(tutorialDone);
    EXPECT_EQ(advancedAI_->requests, (std::vector<bool>{true}));
    toggle(*model, false);
    EXPECT_EQ(advancedAI_->requests, (std::vector<bool>{true, false}));
    EXPECT_EQ(events_->states, (std::vector<std::string>{"on", "off"}));
}

TEST_F(AdvancedAIWidgetTest, FinishingAPromptStopsItOnceThenSwitchesOff) {
    prompts_->current.send("p1");
    advancedAI_->enabled.send(true);
    auto model = make();
    toggle(*model, true);
    toggle(*model, false);
    EXPECT_TRUE(model->isFinishingPrompt());
    clock_->advance(2);
    EXPECT_EQ(prompts_->stops, 1);
    EXPECT_FALSE(model->isFinishingPrompt());
    EXPECT_EQ(advancedAI_->requests, (std::vector<bool>{false}));
    EXPECT_TRUE(std::holds_alternative<Model::Disabled>(model->mode()));
}

// A stop that never answers must not leave the switch spinning for ever: it gives up and the prompt
// stays on, ready for another flip.
TEST_F(AdvancedAIWidgetTest, AStalledStopGivesUpAfterItsTimeLimit) {
    prompts_->current.send("p1");
    prompts_->stopSeconds = 1e6;
    auto model = make();
    toggle(*model, true);
    clock_->advance(Model::kStopPromptTimeout - 1);
    EXPECT_TRUE(model->isFinishingPrompt());
    clock_->advance(2);
    EXPECT_FALSE(model->isFinishingPrompt());
    EXPECT_TRUE(advancedAI_->requests.empty()) << "a failed stop leaves the mode alone";
    EXPECT_TRUE(std::holds_alternative<Model::Prompt>(model->mode()));
    toggle(*model, true);
    clock_->advance(0);
    EXPECT_EQ(prompts_->stops, 2);
    clock_->advance(Model::kStopPromptTimeout + 1);
    EXPECT_FALSE(model->isFinishingPrompt());
}

TEST_F(AdvancedAIWidgetTest, TheViewPlaysTheHapticAndFlipsThroughTheModel) {
    advancedAI_->remaining.send(std::optional<std::int64_t>(0));
    auto model = make();
    std::vector<HapticEvent> played;
    ui::Window window;
    {
        ui::ViewHost host(window,
                          ui::ZStack(ui::Alignment::center(),
                                     {ui::Color(gfx::Color::hex(0x101830)) | ui::ignoresSafeArea(),
                                      ui::AnyView(AdvancedAIWidget(model)) |
                                          playHaptic({[&](const HapticEvent& e) { played.push_back(e); }})}));
        ui::TestDriver driver(host);
        driver.settle();
        EXPECT_TRUE(driver.findText("0")) << "no messages left still shows the count";
        EXPECT_NEAR(driver.frame("advancedAIWidget").height(), 34, 0.5);
        // The switch itself, at the trailing end of the row.
        const auto f = driver.frame("advancedAIWidget");
        driver.tap(ui::Point{f.maxX() - 15, f.midY()});
        driver.advance(1);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], AdvancedAIHaptics::toggle());
        EXPECT_EQ(advancedAI_->requests, (std::vector<bool>{true}));
        EXPECT_TRUE(model->isOn());
        window.writePNG(::testing::TempDir() + "advanced_ai_widget.png");
    }
}

}  // namespace
}  // namespace mirevan::ChatUI
