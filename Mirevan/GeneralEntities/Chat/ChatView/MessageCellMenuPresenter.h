#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>
#include <Mirevan/GeneralEntities/Chat/Model/MessageReactionUpdating.h>

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIControls.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class UIStackView;
}

namespace mirevan {
class BlurredCloseButton;
}

namespace mirevan::Chat {

class MessageCellMenuPasteboardCopyProviding;
class MessageCellMenuReportProviding;

// Shows the chat's bottom sheets one at a time.
class ChatBottomMenuPresenting {
public:
    virtual ~ChatBottomMenuPresenting() = default;
    // False when nothing could be shown now.
    virtual bool presentMenu(std::shared_ptr<platform::ui::UIViewController> content,
                             bool useDimmedOverlay) = 0;
    // Dismisses the sheet on screen; `followUp` runs once it has gone.
    virtual void dismissMenu(std::function<void()> followUp) = 0;
};

// Builds the long-press menus of messages and carries out their actions: reactions, their removal,
// a problem report and copying. It never decides whether a menu may show. Main thread only.
class MessageCellMenuPresenter final : public std::enable_shared_from_this<MessageCellMenuPresenter> {
public:
    using ReactionHandler = std::function<void(std::int64_t)>;

    // The sheet: the message's date, a close button and one row per action.
    class MenuViewController final : public platform::ui::UIViewController {
    public:
        struct ItemModel {
            std::string title;
            std::optional<platform::ui::UIImage> image;
            std::function<void()> action;
        };
        static constexpr double kItemHeight = 48, kEmptyHeight = 100;

        MenuViewController(std::string menuTitle, std::vector<ItemModel> items);
        void viewDidLoad() override;

        std::function<void()> closeButtonAction;
        const std::string& menuTitle() const { return menuTitle_; }
        const std::vector<ItemModel>& items() const { return items_; }
        // The rows, in order (after the view has loaded).
        const std::vector<std::shared_ptr<platform::ui::UIButton>>& itemButtons() const { return buttons_; }
        platform::ui::UILabel& titleLabel() const { return *titleLabel_; }
        BlurredCloseButton& closeButton() const { return *closeButton_; }

    private:
        std::string menuTitle_;
        std::vector<ItemModel> items_;
        std::shared_ptr<platform::ui::UILabel> titleLabel_;
        std::shared_ptr<BlurredCloseButton> closeButton_;
        std::shared_ptr<platform::ui::UIStackView> stackView_;
        std::vector<std::shared_ptr<platform::ui::UIButton>> buttons_;
    };

    std::shared_ptr<MessageReactionUpdating> reactionUpdating;
    std::shared_ptr<MessageCellMenuPasteboardCopyProviding> messageCopyProvider;
    std::shared_ptr<MessageCellMenuReportProviding> messageReportProvider;
    std::weak_ptr<ChatBottomMenuPresenting> presentingController;
    // Shows the problem-report dialog and hands the typed text to `submit`; none: the report item
    // only closes the menu.
    std::function<void(std::function<void(const std::string&)> submit)> presentReportDialog;
    // The stored bot's name; none, or an empty one, names the bot with the placeholder.
    std::function<std::optional<std::string>()> botName;

    // Shows the picker of further reactions (the love, funny, meaningless and offensive bits of
    // `availableReactions`) through the sheet manager; the picked bit goes to `onReaction`, then the
    // picker closes.
    void presentReactionPicker(std::int64_t availableReactions, bool useDimmedOverlay,
                               ReactionHandler onReaction);

    // Reactions (or the removal of the one given), "Report", and "Copy" for text.
    std::shared_ptr<MenuViewController> botMessageMenu(const DialogMessage::Model& message,
                                                       ReactionHandler onReaction);
    // Only "Copy", for text.
    std::shared_ptr<MenuViewController> userMessageMenu(const DialogMessage::Model& message);

    // The asset name of a reaction's image in the menu.
    static std::string imageName(DialogMessage::Reaction reaction);
    // The bit of a reaction.
    static std::int64_t bit(DialogMessage::Reaction reaction);

private:
    std::string title(const DialogMessage::Model& message, bool received) const;
    std::vector<MenuViewController::ItemModel> reactionItems(const DialogMessage::Model& message,
                                                             const ReactionHandler& onReaction);
    std::optional<MenuViewController::ItemModel> copyItem(const DialogMessage::Model& message);
    // Runs `step` now, then dismisses the sheet and runs `followUp` once it has gone.
    std::function<void()> action(std::function<void(MessageCellMenuPresenter&)> step,
                                 std::function<void(MessageCellMenuPresenter&)> followUp = {});
    void dismissMenu(std::function<void()> followUp);
};

}  // namespace mirevan::Chat
