#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCellMenuPresenter.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/MessageActionsHandler.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageReactionPickerViewController.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/L10n.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>

namespace mirevan::Chat {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace MessageMenuLook {

using Reaction = DialogMessage::Reaction;
using MenuItem = MessageCellMenuPresenter::MenuViewController::ItemModel;

std::optional<ui::UIImage> image(const std::string& name) {
    return ui::UIImage::named(name, commonAssets());
}

// A row of the menu: its icon 22 points in, its title 60 points in; grey while pressed.
class ItemButton final : public ui::UIButton {
public:
    explicit ItemButton(const MenuItem& item) {
        setBackgroundColor(gfx::Color::white());
        icon_->setContentMode(ui::UIViewContentMode::center);
        icon_->setImage(item.image);
        title_->setText(item.title);
        title_->setNumberOfLines(0);
        title_->setTextAlignment(ui::NSTextAlignment::left);
        if (auto font = QZFont::fontWithType(4, 16)) title_->setFont(*font);
        title_->setTextColor(gfx::Color::black());
        title_->setAdjustsFontSizeToFitWidth(true);
        title_->setMinimumScaleFactor(0.6);
        title_->isUserInteractionEnabled = false;
        icon_->isUserInteractionEnabled = false;
        addSubview(icon_);
        addSubview(title_);
        ui::makeConstraints(*icon_, [](auto& make) {
            make.left().equalToSuperview().offset(22);
            make.centerY().equalToSuperview();
        });
        ui::makeConstraints(*title_, [](auto& make) {
            make.left().equalToSuperview().offset(60);
            make.right().equalToSuperview().offset(-22);
            make.centerY().equalToSuperview();
        });
    }
    const ui::UILabel& title() const { return *title_; }

protected:
    void stateDidChange() override {
        setBackgroundColor(isHighlighted() ? gfx::Color::hex(0xD8D8D8) : gfx::Color::white());
    }

private:
    std::shared_ptr<ui::UIImageView> icon_ = std::make_shared<ui::UIImageView>();
    std::shared_ptr<ui::UILabel> title_ = std::make_shared<ui::UILabel>();
};

}  // namespace MessageMenuLook
}  // namespace

MessageCellMenuPresenter::MenuViewController::MenuViewController(std::string menuTitle,
                                                                 std::vector<ItemModel> items)
    : menuTitle_(std::move(menuTitle)),
      items_(std::move(items)),
      titleLabel_(std::make_shared<ui::UILabel>()),
      closeButton_(std::make_shared<BlurredCloseButton>(BlurStyle::light())),
      stackView_(std::make_shared<ui::UIStackView>()) {}

void MessageCellMenuPresenter::MenuViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    root.layer().setCornerRadius(16);
    root.layer().setMaskedCorners(ui::CACornerMask::minXMinY | ui::CACornerMask::maxXMinY);
    root.setClipsToBounds(true);
    root.addSubview(closeButton_);
    root.addSubview(titleLabel_);
    root.addSubview(stackView_);

    closeButton_->setAccessibilityIdentifier("message_menu_close");
    const std::weak_ptr<UIViewController> weakSelf = weak_from_this();
    closeButton_->addTarget(ui::UIControlEvents::touchUpInside, [weakSelf](ui::UIControl&) {
        auto self = std::static_pointer_cast<MenuViewController>(weakSelf.lock());
        if (self && self->closeButtonAction) self->closeButtonAction();
    });
    ui::makeConstraints(*closeButton_, [](auto& make) {
        make.top().equalToSuperview().offset(15);
        make.right().equalToSuperview().offset(-15);
    });

    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(ui::NSTextAlignment::left);
    if (auto font = QZFont::fontWithType(4, 16)) titleLabel_->setFont(*font);
    titleLabel_->setTextColor(gfx::Color::hex(0x959595));
    titleLabel_->setText(menuTitle_);
    ui::makeConstraints(*titleLabel_, [](auto& make) {
        make.left().equalToSuperview().offset(16);
        make.right().equalToSuperview().offset(-65);
        make.top().equalToSuperview().offset(21);
    });

    stackView_->setAxis(ui::Axis::vertical);
    stackView_->setAlignment(ui::UIStackView::Alignment::fill);
    stackView_->setDistribution(ui::UIStackView::Distribution::fill);
    stackView_->setSpacing(6);
    const double bottomInset = root.safeAreaInsets().bottom > 0 ? 40 : 20;
    ui::makeConstraints(*stackView_, [this, bottomInset](auto& make) {
        make.top().equalTo(ui::anchors(*titleLabel_).bottom).offset(20);
        make.left().right().equalToSuperview();
        make.bottom().equalToSuperview().offset(-bottomInset);
    });
    for (const auto& item : items_) {
        auto button = std::make_shared<MessageMenuLook::ItemButton>(item);
        button->setAccessibilityIdentifier("message_menu_item");
        button->addTarget(ui::UIControlEvents::touchUpInside, [action = item.action](ui::UIControl&) {
            if (action) action();
        });
        ui::makeConstraints(*button, [](auto& make) { make.height().equalTo(kItemHeight); });
        stackView_->addArrangedSubview(button);
        buttons_.push_back(button);
    }
    if (items_.empty()) ui::makeConstraints(root, [](auto& make) { make.height().equalTo(kEmptyHeight); });
}

std::string MessageCellMenuPresenter::imageName(DialogMessage::Reaction reaction) {
    switch (reaction) {
        case DialogMessage::Reaction::upvote:
            return "message_menu_upvote";
        case DialogMessage::Reaction::downvote:
            return "message_menu_downvote";
        case DialogMessage::Reaction::love:
            return "message_reaction_picker_love";
        case DialogMessage::Reaction::funny:
            return "message_reaction_picker_funny";
        case DialogMessage::Reaction::meaningless:
            return "message_reaction_picker_meaningless";
        case DialogMessage::Reaction::offensive:
            return "message_reaction_picker_offensive";
    }
    return "message_menu_more_reactions";
}

std::int64_t MessageCellMenuPresenter::bit(DialogMessage::Reaction reaction) {
    switch (reaction) {
        case DialogMessage::Reaction::upvote:
            return QZMessageActions::upvote;
        case DialogMessage::Reaction::downvote:
            return QZMessageActions::downvote;
        case DialogMessage::Reaction::love:
            return QZMessageActions::love;
        case DialogMessage::Reaction::funny:
            return QZMessageActions::funny;
        case DialogMessage::Reaction::meaningless:
            return QZMessageActions::meaningless;
        case DialogMessage::Reaction::offensive:
            return QZMessageActions::offensive;
    }
    return 0;
}

std::string MessageCellMenuPresenter::title(const DialogMessage::Model& message, bool received) const {
    const auto& l10n = L10n::current();
    const auto day = monthDayString(message.date, l10n.locale());
    const auto time = timeString(message.date, l10n.locale());
    return received ? l10n.chatScreenVoteReceivedOn(day, time) : l10n.chatScreenVoteSentOn(day, time);
}

std::function<void()> MessageCellMenuPresenter::action(
    std::function<void(MessageCellMenuPresenter&)> step,
    std::function<void(MessageCellMenuPresenter&)> followUp) {
    return platform::guard(weak_from_this(), [step, followUp](MessageCellMenuPresenter& self) {
        if (step) step(self);
        const std::weak_ptr<MessageCellMenuPresenter> owner = self.weak_from_this();
        self.dismissMenu([owner, followUp] {
            if (auto presenter = owner.lock(); presenter && followUp) followUp(*presenter);
        });
    });
}

void MessageCellMenuPresenter::dismissMenu(std::function<void()> followUp) {
    // Without a sheet manager nothing is dismissed and nothing follows.
    if (auto presenting = presentingController.lock()) presenting->dismissMenu(std::move(followUp));
}

std::vector<MessageMenuLook::MenuItem> MessageCellMenuPresenter::reactionItems(
    const DialogMessage::Model& message, const ReactionHandler& onReaction) {
    const auto& l10n = L10n::current();
    const auto remove = action([serverId = message.serverId](MessageCellMenuPresenter& self) {
        if (self.reactionUpdating) self.reactionUpdating->updateReaction(0, serverId);
    });
    if (message.reaction) {
        switch (*message.reaction) {
            case DialogMessage::Reaction::upvote:
                return {
                    {l10n.chatScreenVoteRemoveVote(), MessageMenuLook::image("message_menu_upvote"), remove}};
            case DialogMessage::Reaction::downvote:
                return {{l10n.chatScreenVoteRemoveDownvote(), MessageMenuLook::image("message_menu_downvote"),
                         remove}};
            default: {
                auto image = MessageMenuLook::image(imageName(*message.reaction));
                if (!image) image = MessageMenuLook::image("message_menu_more_reactions");
                return {{l10n.chatScreenVoteRemoveReaction(), image, remove}};
            }
        }
    }
    std::vector<MessageMenuLook::MenuItem> items;
    const auto available = message.availableReactions;
    const auto apply = [this, &onReaction](std::int64_t reaction) {
        return action([onReaction, reaction](MessageCellMenuPresenter&) {
            if (onReaction) onReaction(reaction);
        });
    };
    if (available & QZMessageActions::upvote)
        items.push_back({l10n.chatScreenVoteUp(), MessageMenuLook::image("message_menu_upvote"),
                         apply(QZMessageActions::upvote)});
    if (available & QZMessageActions::downvote)
        items.push_back({l10n.chatScreenVoteDown(), MessageMenuLook::image("message_menu_downvote"),
                         apply(QZMessageActions::downvote)});
    if (available & ~(QZMessageActions::upvote | QZMessageActions::downvote))
        items.push_back({l10n.chatScreenVoteReactions(),
                         MessageMenuLook::image("message_menu_more_reactions"),
                         action({}, [available, onReaction](MessageCellMenuPresenter& self) {
                             self.presentReactionPicker(available, false, onReaction);
                         })});
    return items;
}

std::optional<MessageMenuLook::MenuItem> MessageCellMenuPresenter::copyItem(
    const DialogMessage::Model& message) {
    if (!messageCopyProvider || !std::holds_alternative<DialogMessage::TextContentModel>(message.content))
        return std::nullopt;
    return MessageMenuLook::MenuItem{L10n::current().chatScreenVoteCopy(),
                                     MessageMenuLook::image("message_menu_copy"),
                                     action([message](MessageCellMenuPresenter& self) {
                                         if (self.messageCopyProvider)
                                             self.messageCopyProvider->copy(message);
                                     })};
}

std::shared_ptr<MessageCellMenuPresenter::MenuViewController> MessageCellMenuPresenter::botMessageMenu(
    const DialogMessage::Model& message, ReactionHandler onReaction) {
    auto items = reactionItems(message, onReaction);
    items.push_back({L10n::current().chatScreenVoteReport(), MessageMenuLook::image("message_menu_report"),
                     action({}, [serverId = message.serverId](MessageCellMenuPresenter& self) {
                         if (!self.presentReportDialog) return;
                         const std::weak_ptr<MessageCellMenuPresenter> owner = self.weak_from_this();
                         self.presentReportDialog([owner, serverId](const std::string& text) {
                             auto presenter = owner.lock();
                             if (presenter && presenter->messageReportProvider)
                                 presenter->messageReportProvider->report(text, serverId);
                         });
                     })});
    if (auto copy = copyItem(message)) items.push_back(std::move(*copy));
    auto menu = std::make_shared<MenuViewController>(title(message, true), std::move(items));
    // The close button holds the presenter: a sheet can always be closed.
    menu->closeButtonAction = [self = shared_from_this()] { self->dismissMenu({}); };
    return menu;
}

void MessageCellMenuPresenter::presentReactionPicker(std::int64_t availableReactions, bool useDimmedOverlay,
                                                     ReactionHandler onReaction) {
    auto name = botName ? botName() : std::nullopt;
    if (!name || name->empty()) name = L10n::current().mirevanNamePlaceholder();
    auto picker = std::make_shared<MessageReactionPickerViewController>(
        *name, MessageReactionPickerViewController::reactions(availableReactions));
    const std::weak_ptr<MessageCellMenuPresenter> owner = weak_from_this();
    picker->closeAction = [owner] {
        if (auto self = owner.lock()) self->dismissMenu({});
    };
    picker->pickAction = [owner, onReaction](MessageReactionPickerViewController::Reaction reaction) {
        auto self = owner.lock();
        if (!self) return;
        if (onReaction) onReaction(MessageReactionPickerViewController::bit(reaction));
        self->dismissMenu({});
    };
    if (auto presenting = presentingController.lock()) presenting->presentMenu(picker, useDimmedOverlay);
}

std::shared_ptr<MessageCellMenuPresenter::MenuViewController> MessageCellMenuPresenter::userMessageMenu(
    const DialogMessage::Model& message) {
    std::vector<MessageMenuLook::MenuItem> items;
    if (auto copy = copyItem(message)) items.push_back(std::move(*copy));
    auto menu = std::make_shared<MenuViewController>(title(message, false), std::move(items));
    menu->closeButtonAction = [self = shared_from_this()] { self->dismissMenu({}); };
    return menu;
}

}  // namespace mirevan::Chat
