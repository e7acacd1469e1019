#include <Mirevan/GeneralEntities/Chat/ChatView/ChatAvatarToggleController.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatRowCells.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatVC.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageBubbleView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCellMenuPresenter.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageLabel.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/TextContentView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ToastManager.h>
#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Chat/TypingController.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Tests/ChatDataFakes.h>
#include <Mirevan/Tests/ChatListTestItems.h>
#include <Mirevan/Utilities/DesignSystem/ToastNotificationView.h>

#include <CommonAssets/L10n.h>
#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIPasteboard.h>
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

// The chat's sheet manager: holds the sheet shown and counts dismissals.
class ShownSheets final : public ChatBottomMenuPresenting {
public:
    std::shared_ptr<ui::UIViewController> shown;
    int dismissals = 0;
    bool presentMenu(std::shared_ptr<ui::UIViewController> content, bool) override {
        shown = std::move(content);
        return true;
    }
    void dismissMenu(std::function<void()> followUp) override {
        ++dismissals;
        if (followUp) followUp();
    }
};

// Stands in for the main scene: it holds the chat as a child filling its view.
class ChatHostVC final : public ui::UIViewController {};

class ChatScreenTests : public ::testing::Test {
protected:
    void SetUp() override { settings->setLastHiddenWidgetId(std::nullopt); }

    void makeChat() {
        dataSource = MessagesDataSource::make(loader, builder, fetcher, settings, syncState);
        chat = ChatVC::make({dataSource, std::make_shared<DisplayManagerFactory>(), typing, avatarToggle,
                             router, nullptr, menuPresenter, nullptr});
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
    std::shared_ptr<ApplicationRouter> router = [this] {
        auto made = std::make_shared<ApplicationRouter>();
        made->output = ApplicationRouter::Output{};
        made->output->onOpenURLEmbedded = [this](const platform::URL& url) {
            openedLinks.push_back(url.absoluteString());
        };
        return made;
    }();
    std::vector<std::string> openedLinks;
    std::shared_ptr<MessagesDataSource> dataSource;
    std::shared_ptr<MessageCellMenuPresenter> menuPresenter;
    std::shared_ptr<ChatVC> chat;
};

TEST_F(ChatScreenTests, ALongPressOpensTheMessagesMenuAndItsCopyIsConfirmedAboveTheInput) {
    fetcher->append(true, "Remember this line");
    menuPresenter = std::make_shared<MessageCellMenuPresenter>();
    auto sheets = std::make_shared<ShownSheets>();
    menuPresenter->presentingController = sheets;
    makeChat();
    chat->inputAreaMinY = [] { return std::optional<double>(760); };
    attach();
    auto cell = std::dynamic_pointer_cast<DialogMessage::MessageCell>(list().cellForItem({0, 1}));
    ASSERT_TRUE(cell);
    auto& label = dynamic_cast<DialogMessage::TextContentView&>(*cell->messageContentView()).textLabel();
    const auto at = label.convert(platform::gfx::Point{4, label.bounds().height() / 2}, window.get());
    window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
    clock->advance(0.6);
    window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
    settle();

    auto menu = std::dynamic_pointer_cast<MessageCellMenuPresenter::MenuViewController>(sheets->shown);
    ASSERT_TRUE(menu) << "a bot message's menu";
    const auto& l10n = L10n::current();
    ASSERT_GE(menu->items().size(), 2u);
    EXPECT_EQ(menu->items()[menu->items().size() - 2].title, l10n.chatScreenVoteReport());
    EXPECT_EQ(menu->items().back().title, l10n.chatScreenVoteCopy());
    menu->items().back().action();
    EXPECT_EQ(sheets->dismissals, 1);
    EXPECT_EQ(ui::UIPasteboard::general().string(), std::optional<std::string>("Remember this line"));
    clock->advance(0.5);
    const auto& toast = chat->toastManager()->toastView();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->textLabel()->text(), l10n.chatScreenToastCopied());
    EXPECT_EQ(toast->superview(), chat->view().get());
    window->layoutAndDisplay();
    EXPECT_NEAR(toast->convert(toast->bounds(), window.get()).maxY(), 760 - 12, 0.5);
}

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
    // The reply's animation has not run: its cell stands where the typing row stood, and the reaction
    // controls come under it.
    EXPECT_EQ(typing->answers, 1);
    ASSERT_GE(rowIds().size(), 2u);
    EXPECT_EQ(rowIds()[rowIds().size() - 2], reply->client);
    EXPECT_EQ(chat->reactionBar().reactionMessageId(), reply->server);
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

TEST_F(ChatScreenTests, ATappedLinkInABubbleOpensInTheInAppBrowser) {
    fetcher->append(true, "Read https://mirevan.example/news today");
    makeChat();
    attach();
    auto cell = std::dynamic_pointer_cast<DialogMessage::MessageCell>(list().cellForItem({0, 1}));
    ASSERT_TRUE(cell);
    auto content = std::dynamic_pointer_cast<DialogMessage::TextContentView>(cell->messageContentView());
    ASSERT_TRUE(content);
    auto& label = content->textLabel();
    // A point over the link, found through the label's own drawn layout.
    const auto origin = label.textOrigin();
    const double y = origin.y + 8;
    std::optional<platform::gfx::Point> onLink;
    for (double x = origin.x; x < label.bounds().width() && !onLink; x += 1)
        if (label.characterIndex({x, y}) == 9u) onLink = platform::gfx::Point{x, y};
    ASSERT_TRUE(onLink);
    const auto at = label.convert(*onLink, window.get());
    window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
    window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
    settle();
    EXPECT_EQ(openedLinks, std::vector<std::string>{"https://mirevan.example/news"});
}

TEST_F(ChatScreenTests, OnlyWebLinksOpen) {
    makeChat();
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://mirevan.example/a", true}, {"http://mirevan.example/b", true},
        {"file:///etc/hosts", false},        {"mirevan://login?single_use_token=x", false},
        {"javascript:alert(1)", false},      {"tel:+100200300", false},
    };
    for (const auto& [link, opens] : cases) {
        SCOPED_TRACE(link);
        openedLinks.clear();
        chat->openLink(*platform::URL::parse(link));
        EXPECT_EQ(openedLinks.size(), opens ? 1u : 0u);
    }
}

TEST_F(ChatScreenTests, BubblesStandOnTheirAuthorsSideWithRunCorners) {
    fetcher->append(true, "First");
    fetcher->append(true, "Second");
    fetcher->append(false, "Mine");
    fetcher->append(false, "Mine again");
    makeChat();
    attach();
    // The bubbles of the message rows, oldest first.
    std::vector<DialogMessage::BubbleView*> bubbles;
    const auto rows = chat->shownDescriptors();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (chatItemModel<DialogMessage::Model>(rows[i].item))
            if (auto cell = std::dynamic_pointer_cast<DialogMessage::MessageCell>(
                    list().cellForItem({0, static_cast<int>(i)})))
                bubbles.push_back(&cell->bubbleView());
    ASSERT_EQ(bubbles.size(), 4u);
    const auto bubble = [&](std::size_t i) -> DialogMessage::BubbleView& { return *bubbles[i]; };
    using Shape = DialogMessage::BubbleView::ShapeType;
    using Grouping = DialogMessage::Model::GroupingPosition;
    EXPECT_EQ(bubble(0).maskContext()->shapeType, Shape::bot);
    EXPECT_EQ(bubble(0).maskContext()->groupingType, Grouping::joinedBelow);
    EXPECT_TRUE(Grouping{bubble(1).maskContext()->groupingType}.contains(Grouping::joinedAbove));
    EXPECT_EQ(bubble(3).maskContext()->shapeType, Shape::user);
    EXPECT_EQ(bubble(3).maskContext()->groupingType, Grouping::joinedAbove);
    const auto botFrame = bubble(0).convert(bubble(0).bounds(), window.get());
    const auto userFrame = bubble(3).convert(bubble(3).bounds(), window.get());
    EXPECT_LT(botFrame.midX(), 390 / 2.0);
    EXPECT_NEAR(userFrame.maxX(), 390 - DialogMessage::MessageCell::kUserInset, 1);
}

TEST_F(ChatScreenTests, TheScreenDrawsGroupedBubblesWithSharpCornersOnTheAuthorsSide) {
    const auto background = platform::gfx::Color::hex(0x1B1B3A);
    host->view()->setBackgroundColor(background);
    fetcher->append(true, "Good morning! Did you sleep well?");
    fetcher->append(true, "I was thinking about our talk yesterday");
    fetcher->append(false, "Morning! Yes, thanks");
    fetcher->append(false, "What were you thinking?");
    makeChat();
    attach();
    const auto image = surface.render();
    image.writePNG(::testing::TempDir() + "chat_screen_bubbles.png");
    const auto pixel = [&](platform::gfx::Point p) {
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    };
    const auto near = [](platform::gfx::Color a, platform::gfx::Color b) {
        return std::abs(a.r - b.r) < 0.06 && std::abs(a.g - b.g) < 0.06 && std::abs(a.b - b.b) < 0.06;
    };
    std::vector<platform::gfx::Rect> frames;
    const auto rows = chat->shownDescriptors();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (auto cell = std::dynamic_pointer_cast<DialogMessage::MessageCell>(
                list().cellForItem({0, static_cast<int>(i)})))
            frames.push_back(cell->bubbleView().convert(cell->bubbleView().bounds(), window.get()));
    ASSERT_EQ(frames.size(), 4u);

    // The first bot bubble: white, sharp on the left (joined to the next), round on the right.
    const auto& first = frames[0];
    EXPECT_TRUE(near(pixel({first.minX() + 2.5, first.minY() + 2.5}), platform::gfx::Color::white()));
    EXPECT_TRUE(near(pixel({first.minX() + 2.5, first.maxY() - 2.5}), platform::gfx::Color::white()));
    EXPECT_TRUE(near(pixel({first.maxX() - 2.5, first.minY() + 2.5}), background));
    // The second user bubble: sharp top-right (it follows the first) and bottom-right, round left.
    const auto& last = frames[3];
    EXPECT_FALSE(near(pixel({last.maxX() - 2.5, last.minY() + 2.5}), background));
    EXPECT_FALSE(near(pixel({last.maxX() - 2.5, last.maxY() - 2.5}), background));
    EXPECT_TRUE(near(pixel({last.minX() + 2.5, last.minY() + 2.5}), background));
    EXPECT_TRUE(near(pixel({last.minX() + 2.5, last.maxY() - 2.5}), background));
    // The first user bubble stands alone at its top: round top-right.
    EXPECT_TRUE(near(pixel({frames[2].maxX() - 2.5, frames[2].minY() + 2.5}), background));
}

TEST_F(ChatScreenTests, ATapOnABotMessageMovesTheReactionControlsToIt) {
    fetcher->append(true, "Which one do you like?");
    fetcher->append(true, "Or this one?");
    makeChat();
    attach();
    const auto controlsUnder = [this]() -> std::optional<std::string> {
        const auto rows = chat->shownDescriptors();
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].item->type() == ChatItemType::messageControl) return rows[i - 1].item->id();
        return std::nullopt;
    };
    const auto newest = fetcher->stored.back()->client;
    const auto older = fetcher->stored.front()->client;
    EXPECT_EQ(controlsUnder(), newest);

    const auto bubbleOf = [this](const std::string& id) {
        const auto rows = chat->shownDescriptors();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].item->id() == id)
                if (auto cell = std::dynamic_pointer_cast<DialogMessage::MessageCell>(
                        list().cellForItem({0, static_cast<int>(i)})))
                    return cell->bubbleView().convert(cell->bubbleView().bounds(), window.get());
        return platform::gfx::Rect{};
    };
    const auto tapAt = [this](platform::gfx::Point at) {
        window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
        window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
        settle();
    };
    // A tap beside the text, inside the bubble's padding.
    const auto olderBubble = bubbleOf(older);
    tapAt({olderBubble.minX() + 4, olderBubble.midY()});
    EXPECT_EQ(controlsUnder(), older);
    // The same message again takes them away.
    const auto again = bubbleOf(older);
    tapAt({again.minX() + 4, again.midY()});
    EXPECT_EQ(controlsUnder(), std::nullopt);
}

TEST_F(ChatScreenTests, TheTypingRowIsAWhiteBotBubbleWithThreeDots) {
    const auto background = platform::gfx::Color::hex(0x1B1B3A);
    host->view()->setBackgroundColor(background);
    fetcher->append(false, "Are you there?");
    makeChat();
    attach();
    typing->startTyping();
    settle();
    ASSERT_EQ(rowIds().back(), "typing_indicator");
    auto cell = std::dynamic_pointer_cast<TypingIndicator::Cell>(
        list().cellForItem({0, static_cast<int>(rowIds().size()) - 1}));
    ASSERT_TRUE(cell);
    const auto frame = cell->bubble().convert(cell->bubble().bounds(), window.get());
    const auto image = surface.render();
    image.writePNG(::testing::TempDir() + "chat_screen_typing.png");
    const auto pixel = [&](platform::gfx::Point p) {
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    };
    const auto near = [](platform::gfx::Color a, platform::gfx::Color b) {
        return std::abs(a.r - b.r) < 0.06 && std::abs(a.g - b.g) < 0.06 && std::abs(a.b - b.b) < 0.06;
    };
    EXPECT_TRUE(near(pixel({frame.minX() + 6, frame.midY()}), platform::gfx::Color::white()));
    EXPECT_TRUE(near(pixel({frame.minX() + 2.5, frame.minY() + 2.5}), platform::gfx::Color::white()));
    EXPECT_TRUE(near(pixel({frame.maxX() - 2.5, frame.minY() + 2.5}), background));
    // The first dot, 16 points in and 15 down, 8 across.
    EXPECT_TRUE(near(pixel({frame.minX() + 20, frame.minY() + 19}), platform::gfx::Color::hex(0x9A9A9A)));
}
