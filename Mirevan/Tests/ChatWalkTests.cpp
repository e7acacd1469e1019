#include <Backend/ChatBackendReactions.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatAvatarToggleController.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatVC.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesLoader.h>
#include <Mirevan/GeneralEntities/Chat/Model/MessageReactionsManager.h>
#include <Mirevan/Services/Chat/MessageSender.h>
#include <Mirevan/Services/Chat/TypingController.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>
#include <Mirevan/Services/Sync/History/QZMessageReactionsService.h>
#include <Mirevan/Tests/ChatListTestItems.h>
#include <Mirevan/Tests/MessageRoadFixture.h>

#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

using namespace mirevan;
using namespace mirevan::Chat;
namespace ui = platform::ui;

namespace {

// Stands in for the main scene: the chat fills it.
class ChatWalkHostVC final : public ui::UIViewController {};

class ChatWalkTests : public MessageRoadFixture {
protected:
    void SetUp() override {
        signIn();
        ASSERT_TRUE(waitForSession(QZSessionState::started));
        chatId = QZChatEntity::myChat()->id;
        auto features = std::make_shared<FeatureAvailabilityService>(
            nullptr, std::make_shared<LanguageService>(platform::UserDefaults::suite("ChatWalkTests")),
            std::map<AppFeature, FeatureAvailabilityService::Rule>{});
        dataSource = MessagesDataSource::make(
            std::make_shared<MessagesLoader>(
                std::make_shared<QZChatHistorySyncHandler>(chatId, socketClient, storage)),
            std::make_shared<MessageModelBuilder>(features), MessagesEntitiesFetcher::make(chatId), settings,
            syncService->syncStateProperty());
        typing = TypingController::make(socketClient);
        screen = ChatVC::make(
            {dataSource, std::make_shared<DisplayManagerFactory>(), typing,
             std::make_shared<ChatAvatarToggleController>(std::make_shared<PersonalDefaultsStorage>()),
             nullptr,
             std::make_shared<MessageReactionsManager>(
                 settings, std::make_shared<QZMessageReactionsService>(socketClient, storage), storage,
                 chatId),
             nullptr, nullptr});
        ui::setRootViewController(*window, host);
        host->addChild(screen);
        host->view()->addSubview(screen->view());
        ui::makeConstraints(*screen->view(), [](auto& make) { make.edges().equalToSuperview(); });
        screen->didMove(host.get());
        sender = makeSender();
    }
    // Lets the app, the backend and the list's animations run until `done` holds.
    bool walkUntil(const std::function<bool()>& done) {
        return waitFor([&] {
            clock->advance(0.05);
            window->layoutAndDisplay();
            return done();
        });
    }
    std::vector<std::string> rowTypes() {
        std::vector<std::string> kinds;
        for (const auto& row : screen->shownDescriptors()) {
            switch (row.item->type()) {
                case ChatItemType::userMessage:
                    kinds.push_back("user");
                    break;
                case ChatItemType::botMessage:
                    kinds.push_back("bot");
                    break;
                case ChatItemType::typingIndicator:
                    kinds.push_back("typing");
                    break;
                case ChatItemType::messageControl:
                    kinds.push_back("controls");
                    break;
                default:
                    kinds.push_back("other");
            }
        }
        return kinds;
    }

    ChatListTesting::FreshPersonalDefaults fresh;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ChatWalkHostVC> host = std::make_shared<ChatWalkHostVC>();
    std::string chatId;
    std::shared_ptr<MessagesDataSource> dataSource;
    std::shared_ptr<TypingController> typing;
    std::shared_ptr<ChatVC> screen;
    std::unique_ptr<Chat::MessageSender> sender;
};

TEST_F(ChatWalkTests, ANewUsersFirstMessageThenTheBotTypingThenItsReply) {
    chat.setTypesBeforeReplies(true);
    chat.setHoldsReplies(true);
    ASSERT_TRUE(walkUntil([&] { return screen->firstLayoutCompleted(); }));

    sender->sendText("Hello there");
    ASSERT_TRUE(walkUntil([&] { return rowTypes() == std::vector<std::string>{"other", "user", "typing"}; }));

    chat.releaseHeldReplies();
    // The reply comes with the reaction controls under it.
    ASSERT_TRUE(walkUntil([&] {
        return rowTypes() == std::vector<std::string>{"other", "user", "bot", "controls"};
    }));
    EXPECT_FALSE(typing->showTyping());
    const auto rows = screen->shownDescriptors();
    const auto* reply = chatItemModel<DialogMessage::Model>(rows[rows.size() - 2].item);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->serverId.empty());
}

TEST_F(ChatWalkTests, AnUpvoteFromTheControlRowShowsItsBadgeOnceTheServerAcceptsIt) {
    ASSERT_TRUE(walkUntil([&] { return screen->firstLayoutCompleted(); }));
    sender->sendText("Tell me a joke");
    ASSERT_TRUE(walkUntil([&] {
        return rowTypes() == std::vector<std::string>{"other", "user", "bot", "controls"};
    }));

    // The upvote button of the row's reaction control, tapped where it stands in the window.
    auto& list = *screen->collectionView();
    // The row slides in from behind its message; it takes touches once it stands.
    int steps = 0;
    ASSERT_TRUE(walkUntil([&] { return list.cellForItem({0, 3}) != nullptr && ++steps > 20; }));
    auto row = std::dynamic_pointer_cast<MessageControl::Cell>(list.cellForItem({0, 3}));
    ASSERT_TRUE(row);
    std::shared_ptr<ui::UIView> upvote;
    for (const auto& stack : row->reactionView().subviews())
        for (const auto& button : stack->subviews())
            if (button->accessibilityIdentifier() == "chat_reaction_upvote") upvote = button;
    ASSERT_TRUE(upvote);
    const auto at = upvote->convert(upvote->bounds(), window.get()).center();
    window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
    window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});

    // The controls go at once; the badge comes with the server's answer.
    ASSERT_TRUE(walkUntil([&] { return rowTypes() == std::vector<std::string>{"other", "user", "bot"}; }));
    ASSERT_TRUE(walkUntil([&] {
        const auto* reply = chatItemModel<DialogMessage::Model>(screen->shownDescriptors().back().item);
        return reply && reply->reaction == DialogMessage::Reaction::upvote;
    }));
    const auto* reply = chatItemModel<DialogMessage::Model>(screen->shownDescriptors().back().item);
    EXPECT_EQ(chat.reactions().reactions(account.userId).at(reply->serverId), "Upvote");
    // The badge shows on the message's bubble once the list has applied the change.
    EXPECT_TRUE(walkUntil([&] {
        auto cell = std::dynamic_pointer_cast<DialogMessage::MessageCell>(list.cellForItem({0, 2}));
        return cell && !cell->reactionView().isHidden();
    }));
}

}  // namespace
