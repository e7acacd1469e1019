#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesDataSource.h>
#include <Mirevan/Model/Entities/QZWidgetEntity.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Tests/FakeMessageEntity.h>

#include <Core/UserDefaults.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;

namespace {

// A message whose widget the test names; no widget without an id.
struct WidgetMessage : FakeMessage {
    std::shared_ptr<QZWidgetEntity> widgetEntity;
    std::shared_ptr<QZWidgetEntity> widget() const override { return widgetEntity; }
};

// The chat's stored messages, newest last, selected as the store's fetch does it.
class StoredChatMessages final : public ChatMessageEnititesFetcher {
public:
    std::vector<std::shared_ptr<WidgetMessage>> stored;
    std::size_t total = 0;
    std::optional<std::string> earliest;

    std::size_t totalEnititiesCount() const override { return total; }
    std::optional<std::string> earliestMessageId() const override { return earliest; }
    std::vector<std::shared_ptr<const MessageEntity>> fetch(std::size_t limit,
                                                            std::optional<platform::Date> since) override {
        total = stored.size();
        earliest = stored.empty() ? std::nullopt : std::optional(stored.front()->server);
        std::vector<std::shared_ptr<const MessageEntity>> taken;
        for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
            if (taken.size() >= limit && (!since || (*it)->when < *since)) break;
            taken.push_back(*it);
        }
        return {taken.rbegin(), taken.rend()};
    }
    void add(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto message = std::make_shared<WidgetMessage>();
            const auto n = stored.size() + 1;
            message->client = "C" + std::to_string(n);
            message->server = "S" + std::to_string(n);
            message->when = platform::Date(1000.0 + static_cast<double>(n));
            stored.push_back(message);
        }
    }
};

class RecordingHistoryLoader final : public ChatMessagesHistoryLoader {
public:
    bool more = true;
    std::vector<std::pair<unsigned, std::optional<std::string>>> loads;
    std::vector<unsigned> reloads;
    bool hasMore() const override { return more; }
    void load(unsigned limit, const std::optional<std::string>& before) override {
        loads.emplace_back(limit, before);
    }
    void reloadNewest(unsigned limit) override { reloads.push_back(limit); }
};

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
