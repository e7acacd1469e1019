#include <Mirevan/GeneralEntities/Chat/ChatView/ChatAvatarToggleController.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatRowCells.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatVC.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Chat/TypingController.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Tests/ChatDataFakes.h>
#include <Mirevan/Tests/ChatListTestItems.h>

#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::ChatListTesting;
namespace ui = platform::ui;

namespace {

// The bot's typing as the socket would switch it.
class ScriptedTyping final : public ChatTypingController {
public:
    bool typing = false;
    int answers = 0;
    std::function<void()> onChange;
    void userDidType() override {}
    bool showTyping() const override { return typing; }
    void setOnBotTypingChanged(std::function<void()> callback) override { onChange = std::move(callback); }
    void botDidAnswer() override {
        typing = false;
        ++answers;
    }
    void startTyping() {
        typing = true;
        onChange();
    }
};

// Stands in for the main scene: it holds the chat as a child filling its view.
class ChatHostVC final : public ui::UIViewController {};

class ChatScreenTests : public ::testing::Test {
protected:
    void SetUp() override { settings->setLastHiddenWidgetId(std::nullopt); }

    void makeChat() {
        dataSource = MessagesDataSource::make(loader, builder, fetcher, settings, syncState);
        chat = ChatVC::make({dataSource, std::make_shared<DisplayManagerFactory>(), typing, avatarToggle});
        chat->loadViewIfNeeded();
    }
    // Puts the chat into the host the way the main scene attaches it.
    void attach() {
        host->addChild(chat);
        host->view()->addSubview(chat->view());
        ui::makeConstraints(*chat->view(), [](auto& make) { make.edges().equalToSuperview(); });
        chat->didMove(host.get());
        settle();
    }
    // Lets rebuilds, queued list operations and their animations run to their end.
    void settle() {
        clock->settle();
        window->layoutAndDisplay();
        clock->advance(1);
        window->layoutAndDisplay();
    }
    void storeChange() {
        fetcher->onStorageChanged();
        settle();
    }
    std::vector<std::string> rowIds() {
        std::vector<std::string> ids;
        for (const auto& d : chat->shownDescriptors()) ids.push_back(d.item->id());
        return ids;
    }
    ui::UICollectionView& list() { return *chat->collectionView(); }
    double bottomOffset() {
        return list().collectionViewLayout().collectionViewContentSize().height - list().bounds().height() +
               list().contentInset().bottom;
    }
    // Where a row's cell stands in the window.
    platform::gfx::Rect onScreen(const std::string& id) {
        const auto rows = chat->shownDescriptors();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].item->id() == id)
                if (auto cell = list().cellForItem({0, static_cast<int>(i)}))
                    return cell->convert(cell->bounds(), window.get());
        return {};
    }

    FreshPersonalDefaults fresh;
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ChatHostVC> host = [this] {
        auto vc = std::make_shared<ChatHostVC>();
        ui::setRootViewController(*window, vc);
        return vc;
    }();
    std::shared_ptr<FeatureAvailabilityService> features = std::make_shared<FeatureAvailabilityService>(
        nullptr, std::make_shared<LanguageService>(platform::UserDefaults::suite("ChatScreenTests")),
        std::map<AppFeature, FeatureAvailabilityService::Rule>{});
    std::shared_ptr<MessageModelBuilder> builder = std::make_shared<MessageModelBuilder>(features);
    std::shared_ptr<StoredChatMessages> fetcher = std::make_shared<StoredChatMessages>();
    std::shared_ptr<RecordingHistoryLoader> loader = std::make_shared<RecordingHistoryLoader>();
    std::shared_ptr<QZSettingsService> settings = std::make_shared<QZSettingsService>();
    platform::MutableProperty<QZSyncState> syncState{QZSyncState::idle};
    std::shared_ptr<ScriptedTyping> typing = std::make_shared<ScriptedTyping>();
    std::shared_ptr<ChatAvatarToggleController> avatarToggle =
        std::make_shared<ChatAvatarToggleController>(std::make_shared<PersonalDefaultsStorage>());
    std::shared_ptr<MessagesDataSource> dataSource;
    std::shared_ptr<ChatVC> chat;
};

TEST_F(ChatScreenTests, TheListWaitsForItsFirstLayoutInTheSceneThenFillsAtTheBottom) {
    for (int i = 0; i < 30; ++i) fetcher->append(i % 2 == 0, "Message number " + std::to_string(i));
    makeChat();
    settle();
    EXPECT_TRUE(chat->collectionUpdateQueue()->isPaused());
    EXPECT_TRUE(rowIds().empty());

    attach();
    EXPECT_FALSE(chat->collectionUpdateQueue()->isPaused());
    ASSERT_EQ(rowIds().size(), 31u);  // a date line and the messages
    EXPECT_EQ(rowIds().back(), "C30");
    EXPECT_NEAR(list().contentOffset().y, bottomOffset(), 0.5);
    const auto last = onScreen("C30");
    EXPECT_GT(last.maxY(), 844 - 60);
    EXPECT_LE(last.maxY(), 844);
}

TEST_F(ChatScreenTests, SendingShowsTheMessageTheTypingRowAndTheReplyGrowingFromItsPlace) {
    fetcher->append(true, "Hi! How was your day?");
    makeChat();
    attach();

    fetcher->append(false, "Pretty good, thanks");
    storeChange();
    typing->startTyping();
    settle();
    EXPECT_EQ(rowIds().back(), "typing_indicator");
    const auto typingRow = onScreen("typing_indicator");

    const auto& reply = fetcher->append(true, "Glad to hear that!");
    fetcher->onStorageChanged();
    clock->settle();
    // The reply's animation has not run: its cell stands where the typing row stood.
    EXPECT_EQ(typing->answers, 1);
    EXPECT_EQ(rowIds().back(), reply->client);
    EXPECT_NEAR(onScreen(reply->client).minY(), typingRow.minY(), 0.5);
    clock->advance(1);
    settle();
    EXPECT_NEAR(list().contentOffset().y, bottomOffset(), 0.5);
}

TEST_F(ChatScreenTests, AChangeThatKeepsTheLayoutRefreshesTheVisibleCellInPlace) {
    fetcher->append(true, "Tell me something");
    makeChat();
    attach();
    const auto before = list().cellForItem({0, 1});
    ASSERT_TRUE(before);

    fetcher->stored.back()->performed = 8;  // the upvote the server accepted
    storeChange();
    EXPECT_EQ(list().cellForItem({0, 1}), before);
    const auto* shown = chatItemModel<DialogMessage::Model>(chat->shownDescriptors()[1].item);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->reaction, DialogMessage::Reaction::upvote);
}

TEST_F(ChatScreenTests, OlderHistoryOnTopKeepsTheReadRowInPlace) {
    for (int i = 0; i < 60; ++i) fetcher->append(i % 2 == 0, "Line " + std::to_string(i));
    makeChat();
    attach();
    list().setContentOffset({0, list().contentOffset().y - 400});
    settle();
    const auto visible = list().indexPathsForVisibleItems();
    const auto lastVisible = *std::max_element(visible.begin(), visible.end());
    const std::string anchored =
        chat->shownDescriptors()[static_cast<std::size_t>(lastVisible.item)].item->id();
    const auto anchoredBefore = onScreen(anchored);

    fetcher->prepend(300);
    dataSource->growWindowIfFilled();
    settle();
    EXPECT_GT(rowIds().size(), 100u);
    EXPECT_NEAR(onScreen(anchored).maxY(), anchoredBefore.maxY(), 0.5);
}

TEST_F(ChatScreenTests, APopupMakesTheListCompactBesideTheAvatar) {
    fetcher->append(true, "Look at this");
    makeChat();
    attach();
    EXPECT_EQ(list().cellForItem({0, 1})->frame().minX(), 90);

    platform::CurrentValueSubject<bool> avatarInScene{true};
    chat->layoutConfig()->bind(platform::eraseToAnyPublisher(avatarInScene));
    chat->layoutConfig()->preferredLayout = ChatLayoutKind::compact;
    settle();
    EXPECT_EQ(list().cellForItem({0, 1})->frame().minX(), 132);
    EXPECT_EQ(list().transform(), platform::gfx::AffineTransform::scale(0.85, 0.85));

    avatarInScene.send(false);
    settle();
    EXPECT_EQ(list().cellForItem({0, 1})->frame().minX(), 0);
    EXPECT_EQ(list().transform(), platform::gfx::AffineTransform());
}

}  // namespace
