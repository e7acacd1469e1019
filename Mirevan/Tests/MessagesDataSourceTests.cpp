#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesDataSource.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Tests/ChatDataFakes.h>

#include <Core/UserDefaults.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::ChatListTesting;

namespace {

class CountingDelegate final : public ChatMessageItemsDataSourceDelegate {
public:
    int updates = 0;
    void dataSourceDidUpdate() override { ++updates; }
};

class MessagesDataSourceTests : public ::testing::Test {
protected:
    void SetUp() override { settings->setLastHiddenWidgetId(std::nullopt); }
    void TearDown() override { settings->setLastHiddenWidgetId(std::nullopt); }

    void start() {
        source =
            MessagesDataSource::make(loader, builder, fetcher, settings, syncState,
                                     [](const MessageEntity& entity) -> std::optional<InputWidget::Model> {
                                         const auto widget = entity.widget();
                                         if (!widget || widget->id.empty()) return std::nullopt;
                                         return InputWidget::Model{widget->id, nullptr};
                                     });
        source->delegate = delegate;
        settle();
    }
    // Lets queued rebuilds run and land on the main thread.
    void settle() {
        for (int turn = 0; turn < 3; ++turn) platform::RunLoop::main()->runUntil([] { return false; }, 0.05);
    }
    void storeChange() {
        fetcher->onStorageChanged();
        settle();
    }
    std::shared_ptr<WidgetMessage> newest() { return fetcher->stored.back(); }

    std::shared_ptr<FeatureAvailabilityService> features = std::make_shared<FeatureAvailabilityService>(
        nullptr, std::make_shared<LanguageService>(platform::UserDefaults::suite("MessagesDataSourceTests")),
        std::map<AppFeature, FeatureAvailabilityService::Rule>{});
    std::shared_ptr<MessageModelBuilder> builder = std::make_shared<MessageModelBuilder>(features);
    std::shared_ptr<StoredChatMessages> fetcher = std::make_shared<StoredChatMessages>();
    std::shared_ptr<RecordingHistoryLoader> loader = std::make_shared<RecordingHistoryLoader>();
    std::shared_ptr<QZSettingsService> settings = std::make_shared<QZSettingsService>();
    platform::MutableProperty<QZSyncState> syncState{QZSyncState::idle};
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    std::shared_ptr<MessagesDataSource> source;
};

TEST_F(MessagesDataSourceTests, ANewChatAsksForTheNewestHistory) {
    start();
    EXPECT_TRUE(source->items().empty());
    EXPECT_EQ(source->dialogControl().value(), InputControlModel::defaultInput());
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0], (std::pair<unsigned, std::optional<std::string>>{50, std::nullopt}));
}

TEST_F(MessagesDataSourceTests, TheWindowGrowsAndKeepsAReserveOfStoredHistory) {
    fetcher->add(120);
    start();
    EXPECT_EQ(source->items().size(), 50u);
    EXPECT_EQ(source->items().front()->id(), "C71");
    EXPECT_TRUE(loader->loads.empty());

    source->growWindowIfFilled();
    settle();
    EXPECT_EQ(source->items().size(), 100u);
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0], (std::pair<unsigned, std::optional<std::string>>{30, "S1"}));

    // New messages keep the first shown one in the list and widen the window to match.
    fetcher->add(3);
    storeChange();
    EXPECT_EQ(source->items().size(), 103u);
    EXPECT_EQ(source->items().front()->id(), "C21");
    EXPECT_EQ(source->windowHeight(), 103u);

    // All stored messages shown: scrolling up does not grow the window.
    fetcher->stored.erase(fetcher->stored.begin(), fetcher->stored.begin() + 30);
    storeChange();
    source->growWindowIfFilled();
    EXPECT_EQ(source->windowHeight(), 103u);
}

TEST_F(MessagesDataSourceTests, NotifiesOnlyRealChangesAndDropsStaleRebuilds) {
    fetcher->add(3);
    start();
    EXPECT_EQ(delegate->updates, 1);
    storeChange();
    EXPECT_EQ(delegate->updates, 1);

    fetcher->stored.back()->body = "changed";
    fetcher->onStorageChanged();
    source->setWindowHeight(100);  // the window moved while that rebuild ran: its result is dropped
    settle();
    EXPECT_EQ(delegate->updates, 1);
    source->reloadItems();
    settle();
    EXPECT_EQ(delegate->updates, 2);
}

TEST_F(MessagesDataSourceTests, TheNewestMessageDecidesTheInput) {
    fetcher->add(2);
    newest()->widgetEntity = std::make_shared<QZWidgetEntity>();
    newest()->widgetEntity->id = "W1";
    start();
    EXPECT_EQ(source->dialogControl().value().kind, InputControlModel::Kind::widget);

    source->setWidgetToIgnore("W1");
    source->reloadItems();
    settle();
    EXPECT_EQ(source->dialogControl().value(), InputControlModel::defaultInput());
    EXPECT_EQ(settings->lastHiddenWidgetId(), "W1");

    fetcher->add(1);
    newest()->hide = true;
    storeChange();
    EXPECT_EQ(source->dialogControl().value(), InputControlModel::noInput());
    EXPECT_EQ(source->widgetToIgnore(), std::nullopt);
    EXPECT_EQ(settings->lastHiddenWidgetId(), std::nullopt);
}

TEST_F(MessagesDataSourceTests, AConnectionReloadsAsManyMessagesAsAreStored) {
    start();
    syncState.setValue(QZSyncState::connected);
    settle();
    EXPECT_TRUE(loader->reloads.empty());

    fetcher->add(80);
    storeChange();
    syncState.setValue(QZSyncState::connecting);
    syncState.setValue(QZSyncState::connected);
    settle();
    EXPECT_EQ(loader->reloads, (std::vector<unsigned>{80}));
}

}  // namespace
