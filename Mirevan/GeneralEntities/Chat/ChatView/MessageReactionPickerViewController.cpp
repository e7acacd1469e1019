#include <Mirevan/GeneralEntities/Chat/ChatView/MessageReactionPickerViewController.h>

#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/L10n.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>

namespace mirevan::Chat {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace ReactionPickerLook {

// One row: the reaction's icon 17 points in, its name 12 points after it; a light grey while pressed.
class PickerRow final : public ui::UIButton {
public:
    explicit PickerRow(const MessageReactionPickerViewController::PickerCellModel& model) {
        setBackgroundColor(gfx::Color::white());
        reactionImage_->setImage(model.image);
        reactionImage_->isUserInteractionEnabled = false;
        titleLabel_->setText(model.title);
        titleLabel_->setNumberOfLines(1);
        titleLabel_->setTextAlignment(ui::NSTextAlignment::left);
        titleLabel_->setTextColor(gfx::Color::black());
        if (auto font = QZFont::fontWithType(4, 16)) titleLabel_->setFont(*font);
        titleLabel_->isUserInteractionEnabled = false;
        addSubview(reactionImage_);
        addSubview(titleLabel_);
        ui::makeConstraints(*reactionImage_, [](auto& make) {
            make.left().equalToSuperview().offset(17);
            make.centerY().equalToSuperview();
        });
        ui::makeConstraints(*titleLabel_, [this](auto& make) {
            make.left().equalTo(ui::anchors(*reactionImage_).right).offset(12);
            make.right().equalToSuperview().offset(-40);
            make.centerY().equalToSuperview();
        });
    }

protected:
    void stateDidChange() override {
        setBackgroundColor(isHighlighted() ? gfx::Color::rgb(0.9, 0.9, 0.9) : gfx::Color::white());
    }

private:
    std::shared_ptr<ui::UIImageView> reactionImage_ = std::make_shared<ui::UIImageView>();
    std::shared_ptr<ui::UILabel> titleLabel_ = std::make_shared<ui::UILabel>();
};

}  // namespace ReactionPickerLook
}  // namespace

MessageReactionPickerViewController::MessageReactionPickerViewController(std::string botName,
                                                                         std::vector<Reaction> reactionList)
    : botName_(std::move(botName)),
      reactionList_(std::move(reactionList)),
      closeButton_(std::make_shared<BlurredCloseButton>(BlurStyle::light())),
      titleLabel_(std::make_shared<ui::UILabel>()),
      itemsTable_(std::make_shared<ui::UIStackView>()) {}

MessageReactionPickerViewController::PickerCellModel MessageReactionPickerViewController::cellModel(
    Reaction reaction) {
    const auto& l10n = L10n::current();
    const auto named = [](const char* name) { return ui::UIImage::named(name, commonAssets()); };
    switch (reaction) {
        case Reaction::love:
            return {l10n.chatScreenPhraseReactionLove(), named("message_reaction_picker_love")};
        case Reaction::funny:
            return {l10n.chatScreenPhraseReactionFunny(), named("message_reaction_picker_funny")};
        case Reaction::meaningless:
            return {l10n.chatScreenPhraseReactionMeaningless(), named("message_reaction_picker_meaningless")};
        case Reaction::offensive:
            return {l10n.chatScreenPhraseReactionOffensive(), named("message_reaction_picker_offensive")};
    }
    return {};
}

std::int64_t MessageReactionPickerViewController::bit(Reaction reaction) {
    switch (reaction) {
        case Reaction::love:
            return QZMessageActions::love;
        case Reaction::funny:
            return QZMessageActions::funny;
        case Reaction::meaningless:
            return QZMessageActions::meaningless;
        case Reaction::offensive:
            return QZMessageActions::offensive;
    }
    return 0;
}

std::vector<MessageReactionPickerViewController::Reaction> MessageReactionPickerViewController::reactions(
    std::int64_t actions) {
    std::vector<Reaction> list;
    for (auto reaction : {Reaction::love, Reaction::funny, Reaction::meaningless, Reaction::offensive})
        if (actions & bit(reaction)) list.push_back(reaction);
    return list;
}

void MessageReactionPickerViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    root.layer().setCornerRadius(16);
    root.layer().setMaskedCorners(ui::CACornerMask::minXMinY | ui::CACornerMask::maxXMinY);
    root.setClipsToBounds(true);
    root.addSubview(titleLabel_);
    root.addSubview(closeButton_);
    root.addSubview(itemsTable_);

    titleLabel_->setNumberOfLines(2);
    titleLabel_->setBackgroundColor(gfx::Color::white());
    titleLabel_->setTextColor(gfx::Color::black());
    titleLabel_->setTextAlignment(ui::NSTextAlignment::left);
    if (auto font = QZFont::fontWithType(2, 16)) titleLabel_->setFont(*font);
    titleLabel_->setText(L10n::current().chatScreenPhraseReactionTitle(botName_));

    const std::weak_ptr<UIViewController> weakSelf = weak_from_this();
    closeButton_->setAccessibilityIdentifier("reaction_picker_close");
    closeButton_->addTarget(ui::UIControlEvents::touchUpInside, [weakSelf](ui::UIControl&) {
        auto self = std::static_pointer_cast<MessageReactionPickerViewController>(weakSelf.lock());
        if (self && self->closeAction) self->closeAction();
    });
    ui::makeConstraints(*closeButton_, [](auto& make) {
        make.top().equalToSuperview().offset(15);
        make.right().equalToSuperview().offset(-15);
    });
    ui::makeConstraints(*titleLabel_, [this](auto& make) {
        make.left().equalToSuperview().offset(16);
        make.top().equalToSuperview().offset(17);
        make.right().equalTo(ui::anchors(*closeButton_).left).offset(-24);
    });

    itemsTable_->setAxis(ui::Axis::vertical);
    itemsTable_->setAlignment(ui::UIStackView::Alignment::fill);
    itemsTable_->setDistribution(ui::UIStackView::Distribution::fill);
    const double bottomInset = root.safeAreaInsets().bottom > 0 ? 30 : 20;
    const double tableHeight = kRowHeight * double(reactionList_.size());
    ui::makeConstraints(*itemsTable_, [this, bottomInset, tableHeight](auto& make) {
        make.top().equalTo(ui::anchors(*titleLabel_).bottom).offset(12);
        make.left().right().equalToSuperview();
        make.height().equalTo(tableHeight);
        make.bottom().equalToSuperview().offset(-bottomInset);
    });
    for (const auto reaction : reactionList_) {
        auto row = std::make_shared<ReactionPickerLook::PickerRow>(cellModel(reaction));
        row->setAccessibilityIdentifier("reaction_picker_row");
        row->addTarget(ui::UIControlEvents::touchUpInside, [weakSelf, reaction](ui::UIControl& control) {
            // A picked row does not stay selected.
            control.setHighlighted(false);
            auto self = std::static_pointer_cast<MessageReactionPickerViewController>(weakSelf.lock());
            if (self && self->pickAction) self->pickAction(reaction);
        });
        ui::makeConstraints(*row, [](auto& make) { make.height().equalTo(kRowHeight); });
        itemsTable_->addArrangedSubview(row);
        rows_.push_back(row);
    }
}

}  // namespace mirevan::Chat
