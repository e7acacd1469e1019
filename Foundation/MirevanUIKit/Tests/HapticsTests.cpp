#include <MirevanUIKit/HapticController.h>
#include <MirevanUIKit/HapticEnvironment.h>

#include <UI/UI.h>

#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevan {
namespace {

namespace ui = platform::ui;
using Kind = ui::Haptics::Event::Kind;

class RecordingSoundsPlayer final : public HapticSoundsPlayer {
public:
    void play(const HapticEvent::SoundResource& sound) override {
        played.push_back(sound.fileURL.path());
        order.push_back(ui::Haptics::shared().events().size());
    }
    std::vector<std::string> played;
    std::vector<std::size_t> order;  // how many vibrations had happened when each sound played
};

std::string fileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

class HapticsTests : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Haptics::shared().clear();
        ui::Haptics::shared().setSupportsHaptics(true);
    }
    void TearDown() override {
        ui::Haptics::shared().clear();
        ui::Haptics::shared().setSupportsHaptics(true);
    }
};

TEST_F(HapticsTests, NamedEventsVibrateThenPlayTheirSound) {
    struct Case {
        const HapticEvent& event;
        std::optional<Kind> vibration;
        std::optional<ui::Haptics::Notification> pattern;
        std::string sound;
    };
    using N = ui::Haptics::Notification;
    const Case cases[] = {
        {HapticEvent::error(), Kind::notification, N::warning, "error.aif"},
        {HapticEvent::failure(), Kind::notification, N::error, ""},
        {HapticEvent::buttonMain(), Kind::impact, std::nullopt, "button_main.wav"},
        {HapticEvent::windowOpen(), std::nullopt, std::nullopt, "window_open.wav"},
        {HapticEvent::selection(), Kind::selection, std::nullopt, ""},
        {HapticEvent::giftOpen(), Kind::notification, N::success, "gift_open.wav"},
        {HapticEvent{}, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ui::Haptics::shared().clear();
        HapticController controller;
        auto player = std::make_shared<RecordingSoundsPlayer>();
        controller.setSoundsPlayer(player);
        controller.play(c.event);

        const auto& events = ui::Haptics::shared().events();
        ASSERT_EQ(events.size(), c.vibration ? 1u : 0u) << c.sound;
        if (c.vibration) {
            EXPECT_EQ(events[0].kind, *c.vibration);
        }
        if (c.pattern) {
            EXPECT_EQ(events[0].notification, *c.pattern);
        }
        if (c.sound.empty()) {
            EXPECT_TRUE(player->played.empty());
        } else {
            ASSERT_EQ(player->played.size(), 1u);
            EXPECT_EQ(fileName(player->played[0]), c.sound);
            EXPECT_EQ(player->order[0], events.size()) << "the vibration comes first";
        }
    }
}

TEST_F(HapticsTests, WithoutAPlayerEventsVibrateSilently) {
    HapticController controller;
    auto player = std::make_shared<RecordingSoundsPlayer>();
    controller.setSoundsPlayer(player);
    controller.setSoundsPlayer(nullptr);
    controller.play(HapticEvent::buttonMain());
    EXPECT_EQ(ui::Haptics::shared().events().size(), 1u);
    EXPECT_TRUE(player->played.empty());
}

TEST_F(HapticsTests, WithoutAHapticEngineSystemSoundsStandIn) {
    ui::Haptics::shared().setSupportsHaptics(false);
    HapticController controller;
    using Style = HapticEvent::ImpactStyle;
    struct Case {
        HapticEvent event;
        unsigned systemSound;
    };
    const Case cases[] = {
        {HapticEvent::buttonMain(), 1520},
        {HapticEvent::selection(), 1519},
        {HapticEvent{HapticEvent::Impact{Style::light}, std::nullopt}, 1519},
        {HapticEvent{HapticEvent::Impact{Style::heavy}, std::nullopt}, 1520},
        {HapticEvent::failure(), 1519},
    };
    for (const auto& c : cases) {
        ui::Haptics::shared().clear();
        controller.play(c.event);
        ASSERT_EQ(ui::Haptics::shared().events().size(), 1u);
        EXPECT_EQ(ui::Haptics::shared().events()[0].kind, Kind::systemSound);
        EXPECT_EQ(ui::Haptics::shared().events()[0].systemSoundId, c.systemSound);
    }
}

TEST_F(HapticsTests, ButtonIsTheRegularButtonEvent) {
    EXPECT_EQ(HapticEvent::button(), HapticEvent::buttonRegular());
    EXPECT_NE(HapticEvent::buttonMain(), HapticEvent::buttonRegular());
}

struct PlaysOnTap {
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    ui::Environment<HapticEventEnvironmentKey> event{};
    ui::AnyView body() const {
        return ui::Color::red() | ui::frame(100, 100) |
               ui::onTapGesture([playHaptic = playHaptic, event = event] {
                   (*playHaptic)((*event).value_or(HapticEvent::button()));
               }) |
               ui::accessibilityIdentifier("target");
    }
};

TEST_F(HapticsTests, ViewsPlayThroughTheEnvironmentAction) {
    platform::ManualClockScope clock;
    std::vector<HapticEvent> played;
    PlayHapticAction record{[&](const HapticEvent& e) { played.push_back(e); }};
    struct Case {
        ui::AnyView view;
        std::vector<HapticEvent> expected;
    };
    std::vector<Case> cases;
    cases.push_back({PlaysOnTap{}, {}});  // no action installed: nothing plays
    cases.push_back({PlaysOnTap{} | playHaptic(record), {HapticEvent::button()}});
    cases.push_back({PlaysOnTap{} | hapticEvent(HapticEvent::selection()) | playHaptic(record),
                     {HapticEvent::selection()}});
    cases.push_back({PlaysOnTap{} | hapticEvent(std::nullopt) | playHaptic(record), {HapticEvent::button()}});
    for (auto& c : cases) {
        played.clear();
        ui::Window window;
        ui::ViewHost host(window, c.view);
        ui::TestDriver driver(host);
        driver.tap("target");
        EXPECT_EQ(played, c.expected);
    }
}

}  // namespace
}  // namespace mirevan
