#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageActionsHandler.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCellMenuPresenter.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageReactionPickerViewController.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ToastManager.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>
#include <Mirevan/Utilities/DesignSystem/ToastNotificationView.h>

#include <CommonAssets/L10n.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIPasteboard.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace MessageMenuTesting {

using Menu = MessageCellMenuPresenter::MenuViewController;

// The chat's sheet manager: it records what happens, in order, and lets the test end a dismissal.
class RecordingSheets final : public ChatBottomMenuPresenting {
public:
    std::vector<std::string>* events = nullptr;
    std::vector<std::function<void()>> pendingDismissals;
    std::shared_ptr<ui::UIViewController> shown;
    bool presentMenu(std::shared_ptr<ui::UIViewController> content, bool useDimmedOverlay) override {
        events->push_back(useDimmedOverlay ? "present dimmed" : "present");
        shown = std::move(content);
        return true;
    }
    void dismissMenu(std::function<void()> followUp) override {
        events->push_back("dismiss");
        pendingDismissals.push_back(std::move(followUp));
    }
    void finishDismissals() {
        auto pending = std::move(pendingDismissals);
        for (auto& followUp : pending)
            if (followUp) followUp();
    }
};

class RecordingReactions final : public MessageReactionUpdating {
public:
    std::vector<std::pair<std::int64_t, std::string>> updates;
    void updateReaction(std::int64_t reaction, const std::string& messageId) override {
        updates.emplace_back(reaction, messageId);
    }
};

class RecordingCopies final : public MessageCellMenuPasteboardCopyProviding {
public:
    std::vector<std::string> copied;
    void copy(const DialogMessage::Model& message) override { copied.push_back(message.id); }
};

DialogMessage::Model menuMessage(DialogMessage::Model::Author author, bool text) {
    DialogMessage::Model message;
    message.id = "C7";
    message.serverId = "S7";
    message.author = author;
    message.date = platform::Date(1767225600.0 + 3600 * 9.5);
    if (text) {
        DialogMessage::TextContentModel content;
        content.attributedText.string = "Hello there";
        message.content = content;
    } else {
        message.content = DialogMessage::ImageContentModel{
            platform::URL::parse("https://images.example/a.png"), std::nullopt};
    }
    return message;
}

std::vector<std::string> titles(const Menu& menu) {
    std::vector<std::string> result;
    for (const auto& item : menu.items()) result.push_back(item.title);
    return result;
}

}  // namespace MessageMenuTesting
}  // namespace

using namespace MessageMenuTesting;

class MessageMenuTests : public ::testing::Test {
protected:
    void SetUp() override {
        sheets->events = &events;
        presenter->presentingController = sheets;
        presenter->reactionUpdating = reactions;
        presenter->messageCopyProvider = copies;
        presenter->botName = [] { return std::optional<std::string>("Mira"); };
    }
    MessageCellMenuPresenter::ReactionHandler recordReaction() {
        return [this](std::int64_t reaction) { events.push_back("reaction " + std::to_string(reaction)); };
    }
    const Menu::ItemModel& item(const Menu& menu, const std::string& title) {
        for (const auto& i : menu.items())
            if (i.title == title) return i;
        throw std::runtime_error("no item " + title);
    }

    platform::ManualClockScope clock;
    std::vector<std::string> events;
    std::shared_ptr<RecordingSheets> sheets = std::make_shared<RecordingSheets>();
    std::shared_ptr<RecordingReactions> reactions = std::make_shared<RecordingReactions>();
    std::shared_ptr<RecordingCopies> copies = std::make_shared<RecordingCopies>();
    std::shared_ptr<MessageCellMenuPresenter> presenter = std::make_shared<MessageCellMenuPresenter>();
    const L10n& l10n = L10n::current();
};

TEST_F(MessageMenuTests, TheItemsFollowTheAuthorTheReactionGivenAndTheContent) {
    using Author = DialogMessage::Model::Author;
    using R = DialogMessage::Reaction;
    struct Case {
        const char* name;
        Author author;
        bool text;
        std::optional<R> reaction;
        std::int64_t available;
        std::vector<std::string> items;
    };
    const auto up = QZMessageActions::upvote, down = QZMessageActions::downvote;
    const std::vector<Case> cases{
        {"bot text, no reaction",
         Author::bot,
         true,
         std::nullopt,
         up | down | QZMessageActions::love,
         {l10n.chatScreenVoteUp(), l10n.chatScreenVoteDown(), l10n.chatScreenVoteReactions(),
          l10n.chatScreenVoteReport(), l10n.chatScreenVoteCopy()}},
        {"bot photo, like only",
         Author::bot,
         false,
         std::nullopt,
         QZMessageActions::like,
         {l10n.chatScreenVoteReactions(), l10n.chatScreenVoteReport()}},
        {"bot photo, upvote only",
         Author::bot,
         false,
         std::nullopt,
         up,
         {l10n.chatScreenVoteUp(), l10n.chatScreenVoteReport()}},
        {"funny given",
         Author::bot,
         true,
         R::funny,
         up | down,
         {l10n.chatScreenVoteRemoveReaction(), l10n.chatScreenVoteReport(), l10n.chatScreenVoteCopy()}},
        {"upvote given",
         Author::bot,
         true,
         R::upvote,
         up | down,
         {l10n.chatScreenVoteRemoveVote(), l10n.chatScreenVoteReport(), l10n.chatScreenVoteCopy()}},
        {"downvote given",
         Author::bot,
         false,
         R::downvote,
         up | down,
         {l10n.chatScreenVoteRemoveDownvote(), l10n.chatScreenVoteReport()}},
        {"user text", Author::user, true, std::nullopt, 0, {l10n.chatScreenVoteCopy()}},
        {"user photo", Author::user, false, std::nullopt, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = menuMessage(c.author, c.text);
        message.reaction = c.reaction;
        message.availableReactions = c.available;
        const auto menu = c.author == Author::bot ? presenter->botMessageMenu(message, recordReaction())
                                                  : presenter->userMessageMenu(message);
        EXPECT_EQ(titles(*menu), c.items);
        EXPECT_EQ(menu->menuTitle(),
                  c.author == Author::bot
                      ? l10n.chatScreenVoteReceivedOn(monthDayString(message.date, l10n.locale()),
                                                      timeString(message.date, l10n.locale()))
                      : l10n.chatScreenVoteSentOn(monthDayString(message.date, l10n.locale()),
                                                  timeString(message.date, l10n.locale())));
        for (const auto& i : menu->items()) EXPECT_TRUE(i.image) << i.title << " has its picture";
    }
    // Without a copy provider there is nothing to copy.
    presenter->messageCopyProvider.reset();
    EXPECT_TRUE(
        presenter->userMessageMenu(menuMessage(DialogMessage::Model::Author::user, true))->items().empty());
}

TEST_F(MessageMenuTests, EachActionDoesItsStepThenDismissesAndOnlyThenRunsItsFollowUp) {
    auto message = menuMessage(DialogMessage::Model::Author::bot, true);
    message.availableReactions =
        QZMessageActions::upvote | QZMessageActions::love | QZMessageActions::meaningless;
    auto menu = presenter->botMessageMenu(message, recordReaction());

    item(*menu, l10n.chatScreenVoteUp()).action();
    EXPECT_EQ(events, (std::vector<std::string>{"reaction 8", "dismiss"}));

    events.clear();
    item(*menu, l10n.chatScreenVoteReactions()).action();
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"}) << "the picker waits for the sheet to go";
    sheets->finishDismissals();
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "present"}))
        << "the picker comes after the sheet has gone, without a dimmed overlay";
    auto picker = std::dynamic_pointer_cast<MessageReactionPickerViewController>(sheets->shown);
    ASSERT_TRUE(picker);
    using Picked = MessageReactionPickerViewController::Reaction;
    EXPECT_EQ(picker->reactionList(), (std::vector<Picked>{Picked::love, Picked::meaningless}));
    picker->loadViewIfNeeded();
    ASSERT_EQ(picker->rows().size(), 2u);
    picker->rows()[1]->sendActions(ui::UIControlEvents::touchUpInside);
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss", "present", "reaction 64", "dismiss"}));
    EXPECT_FALSE(picker->rows()[1]->isHighlighted());

    events.clear();
    item(*menu, l10n.chatScreenVoteCopy()).action();
    EXPECT_EQ(copies->copied, std::vector<std::string>{"C7"});
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});

    message.reaction = DialogMessage::Reaction::love;
    auto given = presenter->botMessageMenu(message, recordReaction());
    item(*given, l10n.chatScreenVoteRemoveReaction()).action();
    EXPECT_EQ(reactions->updates, (std::vector<std::pair<std::int64_t, std::string>>{{0, "S7"}}));

    // The report dialog opens once the menu has gone; its text goes out with the server id.
    std::vector<std::pair<std::string, std::string>> reports;
    struct Reports final : MessageCellMenuReportProviding {
        std::vector<std::pair<std::string, std::string>>* sent;
        void report(const std::string& text, const std::string& id) override { sent->emplace_back(text, id); }
    };
    auto reporter = std::make_shared<Reports>();
    reporter->sent = &reports;
    presenter->messageReportProvider = reporter;
    std::function<void(const std::string&)> submit;
    presenter->presentReportDialog = [&submit](std::function<void(const std::string&)> s) {
        submit = std::move(s);
    };
    item(*given, l10n.chatScreenVoteReport()).action();
    EXPECT_FALSE(submit);
    sheets->finishDismissals();
    ASSERT_TRUE(submit);
    submit("It repeats itself");
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{{"It repeats itself", "S7"}}));

    // A presenter that has gone does nothing; the sheet stays until closed.
    events.clear();
    auto orphan = presenter->botMessageMenu(message, recordReaction());
    const auto action = item(*orphan, l10n.chatScreenVoteRemoveReaction()).action;
    // Every sheet's close button holds the presenter; with the sheets gone, so is it.
    orphan.reset();
    given.reset();
    menu.reset();
    const std::weak_ptr<MessageCellMenuPresenter> gone = presenter;
    presenter.reset();
    ASSERT_TRUE(gone.expired());
    action();
    EXPECT_TRUE(events.empty());
}

TEST_F(MessageMenuTests, TheSheetShowsItsDateAndRowsAndAnEmptyOneIs100PointsHigh) {
    ui::Window surface{ui::Window::Configuration{{390, 500}, 2, {}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    const auto backdrop = gfx::Color::hex(0x202020);
    window->setRootView(std::make_shared<ui::UIView>());
    window->rootView()->setBackgroundColor(backdrop);
    auto message = menuMessage(DialogMessage::Model::Author::bot, true);
    message.availableReactions = QZMessageActions::upvote | QZMessageActions::downvote;
    auto menu = presenter->botMessageMenu(message, recordReaction());
    auto& sheet = *menu->view();
    window->rootView()->addSubview(menu->view());
    ui::makeConstraints(sheet, [](auto& make) { make.left().right().bottom().equalToSuperview(); });
    window->layoutAndDisplay();
    ASSERT_EQ(menu->itemButtons().size(), 4u);
    for (const auto& button : menu->itemButtons()) EXPECT_DOUBLE_EQ(button->frame().height(), 48);
    const auto& last = *menu->itemButtons().back();
    EXPECT_NEAR(sheet.bounds().height() - last.convert(last.bounds(), &sheet).maxY(), 20, 0.5);
    EXPECT_NEAR(menu->titleLabel().frame().minY(), 21, 0.5);
    EXPECT_EQ(menu->titleLabel().textColor(), gfx::Color::hex(0x959595));

    const auto image = surface.render();
    image.writePNG(::testing::TempDir() + "chat_message_menu.png");
    const auto pixel = [&](gfx::Point p) { return image.pixel(int(p.x * 2), int(p.y * 2)); };
    const auto top = sheet.frame().minY();
    // White sheet, rounded at the top only; the bottom corners are square.
    EXPECT_EQ(pixel({195, top + 8}), gfx::Color::white());
    EXPECT_EQ(pixel({1, top + 1}), backdrop);
    EXPECT_EQ(pixel({1, sheet.frame().maxY() - 1}), gfx::Color::white());
    // A pressed row turns grey.
    auto& row = *menu->itemButtons()[0];
    row.setHighlighted(true);
    window->layoutAndDisplay();
    const auto pressed = surface.render();
    const auto rowPoint = row.convert(gfx::Point{200, 24}, window.get());
    EXPECT_EQ(pressed.pixel(int(rowPoint.x * 2), int(rowPoint.y * 2)), gfx::Color::hex(0xD8D8D8));

    // The close button closes the sheet, without follow-up.
    events.clear();
    menu->closeButtonAction();
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});

    auto empty = presenter->userMessageMenu(menuMessage(DialogMessage::Model::Author::user, false));
    empty->loadViewIfNeeded();
    const auto size = ui::systemLayoutSizeFitting(*empty->view(), {390, 0}, ui::LayoutPriority::required,
                                                  ui::LayoutPriority::fittingSizeLevel);
    EXPECT_DOUBLE_EQ(size.height, 100);
}

TEST_F(MessageMenuTests, ThePickerAsksWithTheBotsNameAndHasOneFiftyPointRowPerReaction) {
    struct Case {
        std::int64_t actions;
        std::size_t rows;
    };
    for (const auto& c : {Case{QZMessageActions::funny, 1}, Case{QZMessageActions::like, 0},
                          Case{QZMessageActions::love | QZMessageActions::funny |
                                   QZMessageActions::meaningless | QZMessageActions::offensive,
                               4}}) {
        SCOPED_TRACE(c.actions);
        presenter->presentReactionPicker(c.actions, true, recordReaction());
        EXPECT_EQ(events.back(), "present dimmed");
        auto picker = std::dynamic_pointer_cast<MessageReactionPickerViewController>(sheets->shown);
        ASSERT_TRUE(picker);
        auto root = picker->view();
        root->setFrame({0, 0, 390, 400});
        root->layoutIfNeeded();
        EXPECT_EQ(picker->rows().size(), c.rows);
        EXPECT_DOUBLE_EQ(picker->itemsTable().frame().height(), 50.0 * double(c.rows));
        EXPECT_EQ(picker->titleLabel().text(), l10n.chatScreenPhraseReactionTitle("Mira"));
    }
    // No stored name: the placeholder.
    presenter->botName = {};
    presenter->presentReactionPicker(QZMessageActions::love, true, recordReaction());
    auto picker = std::dynamic_pointer_cast<MessageReactionPickerViewController>(sheets->shown);
    ASSERT_TRUE(picker);
    picker->loadViewIfNeeded();
    EXPECT_EQ(picker->titleLabel().text(), l10n.chatScreenPhraseReactionTitle(l10n.mirevanNamePlaceholder()));
    // Closing reports nothing.
    events.clear();
    picker->closeAction();
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});
}

TEST(ChatToastManagerTests, AToastFadesInAfterItsDelayAndOutThreeSecondsLaterAndAPermanentOneComesBack) {
    platform::ManualClockScope clock;
    auto container = std::make_shared<ui::UIView>();
    container->setFrame({0, 0, 390, 800});
    auto toasts = std::make_shared<ToastManager>();
    toasts->setContainer({container, [] { return std::optional<double>(700); }});

    toasts->showToast("Copied", false, 0.25);
    auto first = toasts->toastView();
    ASSERT_TRUE(first);
    container->layoutIfNeeded();
    EXPECT_NEAR(first->frame().maxY(), 700 - 12, 0.5);
    EXPECT_NEAR(first->frame().midX(), 195, 0.5);
    clock->advance(3.4);
    EXPECT_EQ(first->superview(), container.get()) << "shown until 3.5 s";
    clock->advance(0.4);
    EXPECT_EQ(first->superview(), nullptr) << "gone at 3.75 s";
    EXPECT_FALSE(toasts->toastView());

    // The connection toast stays; a temporary one replaces it at once and is followed by it.
    const auto lost = L10n::current().onboardingUserInterestScreenConnectionError();
    toasts->showToast(lost, true, 0);
    clock->advance(10);
    ASSERT_TRUE(toasts->toastView());
    EXPECT_EQ(toasts->toastView()->textLabel()->text(), lost);
    auto permanent = toasts->toastView();
    toasts->showToast("Copied", false, 0);
    EXPECT_EQ(permanent->superview(), nullptr);
    clock->advance(4);
    ASSERT_TRUE(toasts->toastView());
    EXPECT_EQ(toasts->toastView()->textLabel()->text(), lost);

    // Connection back while another toast covers it: nothing comes back after that one.
    toasts->showToast("Copied", false, 0);
    toasts->hidePermanentToast();
    clock->advance(4);
    EXPECT_FALSE(toasts->toastView());

    // A second toast replaces the first at once; only the second fades out.
    toasts->showToast("One", false, 0);
    auto one = toasts->toastView();
    clock->advance(1);
    toasts->showToast("Two", false, 0);
    EXPECT_EQ(one->superview(), nullptr);
    clock->advance(3);
    EXPECT_TRUE(toasts->toastView());
    clock->advance(0.5);
    EXPECT_FALSE(toasts->toastView());
}

// The menu's copy and report against the local backend.
class MessageActionsTests : public BackendFixture {
protected:
    MessageActionsTests() : chat(server) {
        account = chat.addUser("Alex");
        container->setFrame({0, 0, 390, 800});
        toasts->setContainer({container, [] { return std::optional<double>(700); }});
    }
    std::shared_ptr<QZHTTPClient> client(const std::string& apiURL) {
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {
            [this] { return account.userId; },
            [this] { return account.authToken; },
            [] { return std::string("device-1"); },
            [] {},
            std::make_shared<ServerAccessTracker>([](const std::string&, const AnalyticsProperties&) {}),
            ""};
        dependencies.baseURL = [apiURL] { return *platform::URL::parse(apiURL); };
        dependencies.unityContentVersion = [] { return std::string("42"); };
        return std::make_shared<QZHTTPClient>(dependencies);
    }
    std::optional<std::string> toastText() {
        const auto& view = toasts->toastView();
        if (!view) return std::nullopt;
        return view->textLabel()->text();
    }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    std::shared_ptr<ui::UIView> container = std::make_shared<ui::UIView>();
    std::shared_ptr<ToastManager> toasts = std::make_shared<ToastManager>();
};

TEST_F(MessageActionsTests, AReportIsConfirmedOnlyOnceTheServerTookItAndAFailureSaysSo) {
    auto handler = std::make_shared<MessageActionsHandler>(client(server.apiURL()), toasts);
    handler->report("It repeats itself", "S7");
    EXPECT_FALSE(toastText()) << "nothing is confirmed before the answer";
    ASSERT_TRUE(waitFor([&] { return toastText().has_value(); }));
    EXPECT_EQ(*toastText(), L10n::current().chatScreenVoteReportSubmittedMessage());
    const auto sent = server.receivedRequests().back();
    EXPECT_NE(sent.path.find("bugreport"), std::string::npos);

    // A server that cannot be reached: the user hears that it went wrong.
    auto unreachable =
        std::make_shared<MessageActionsHandler>(client("https://127.0.0.1:9/api/mobile/1.5/"), toasts);
    unreachable->report("Again", "S7");
    ASSERT_TRUE(waitFor([&] { return toastText() == L10n::current().somethingWentWrong(); }));
}

TEST_F(MessageActionsTests, CopyingTakesTheTextsPlainCharactersAndNothingElse) {
    auto handler = std::make_shared<MessageActionsHandler>(nullptr, toasts);
    auto& pasteboard = ui::UIPasteboard::general();
    pasteboard.setString("before");
    handler->copy(menuMessage(DialogMessage::Model::Author::bot, false));
    EXPECT_EQ(pasteboard.string(), std::optional<std::string>("before"));
    EXPECT_FALSE(toastText());

    auto message = menuMessage(DialogMessage::Model::Author::bot, true);
    auto& text = std::get<DialogMessage::TextContentModel>(message.content).attributedText;
    text.string = "See mirevan.example now";
    text.links.push_back({4, 15, *platform::URL::parse("https://mirevan.example"), true});
    handler->copy(message);
    EXPECT_EQ(pasteboard.string(), std::optional<std::string>("See mirevan.example now"));
    EXPECT_EQ(toastText(), L10n::current().chatScreenToastCopied());

    // A closed chat screen: the copy still happens, with no toast.
    toasts.reset();
    text.string = "Later";
    handler->copy(message);
    EXPECT_EQ(pasteboard.string(), std::optional<std::string>("Later"));
}
