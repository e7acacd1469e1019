#include <Mirevan/GeneralEntities/Chat/ChatView/ChatAvatarToggleController.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/LayoutConfiguration.h>
#include <Mirevan/Tests/ChatListTestItems.h>

#include <Analytics/Analytics.h>
#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::ChatListTesting;

namespace {

class ChatLayoutAnalytics final : public AnalyticsOutput {
public:
    void track(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<AnalyticsEvent> events;
};

class ChatLayoutConfigurationTests : public ::testing::Test {
protected:
    FreshPersonalDefaults fresh;
    void SetUp() override {
        Analytics::reset();
        Analytics::addOutput(analytics);
        configuration->bind(platform::eraseToAnyPublisher(scene));
        clock->settle();
    }
    void TearDown() override { Analytics::reset(); }

    platform::ManualClockScope clock;
    std::shared_ptr<ChatLayoutAnalytics> analytics = std::make_shared<ChatLayoutAnalytics>();
    std::shared_ptr<ChatAvatarToggleController> toggle =
        std::make_shared<ChatAvatarToggleController>(std::make_shared<PersonalDefaultsStorage>());
    int relayouts = 0;
    std::shared_ptr<LayoutConfiguration> configuration =
        std::make_shared<LayoutConfiguration>(toggle, [this] { ++relayouts; });
    platform::CurrentValueSubject<bool> scene{true};
};

TEST_F(ChatLayoutConfigurationTests, TheAvatarSettingAndPopupsChooseTheLayout) {
    EXPECT_TRUE(toggle->isAvatarInChatEnabled());
    EXPECT_EQ(configuration->layout(), ChatLayoutKind::regular);
    EXPECT_EQ(relayouts, 0);

    configuration->preferredLayout = ChatLayoutKind::compact;
    configuration->preferredLayout = ChatLayoutKind::regular;
    EXPECT_EQ(relayouts, 2);

    toggle->setIsAvatarInChatEnabled(false);
    configuration->preferredLayout = ChatLayoutKind::compact;
    EXPECT_EQ(configuration->layout(), ChatLayoutKind::wide);
    EXPECT_EQ(relayouts, 3);

    toggle->isAvatarShowForced = true;
    EXPECT_EQ(configuration->layout(), ChatLayoutKind::compact);
    EXPECT_EQ(relayouts, 4);

    scene.send(false);
    clock->settle();
    EXPECT_EQ(configuration->layout(), ChatLayoutKind::wide);

    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "Chat avatar on-off");
}

TEST_F(ChatLayoutConfigurationTests, ANewBindingReplacesTheOld) {
    platform::CurrentValueSubject<bool> second{false};
    configuration->bind(platform::eraseToAnyPublisher(second));
    clock->settle();
    EXPECT_EQ(configuration->layout(), ChatLayoutKind::wide);
    scene.send(true);
    clock->settle();
    EXPECT_EQ(configuration->layout(), ChatLayoutKind::wide);
}

}  // namespace
