#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

#include <UI/Kit/Layout/LayoutConstraint.h>

#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class CAShapeLayer;
class UIStackView;
}  // namespace platform::ui

namespace mirevan::Chat {

namespace ServiceMessage {
// A centred pill: a service line or a date line.
class Cell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.ServiceMessage.Cell"; }
    Cell();
    platform::ui::UILabel& label() const { return *label_; }

private:
    std::shared_ptr<platform::ui::UIView> pill_;
    std::shared_ptr<platform::ui::UILabel> label_;
};
}  // namespace ServiceMessage

namespace DialogMessage {
class BubbleView;
}

namespace TypingIndicator {
// The bot's typing bubble with its three dots.
class Cell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.TypingIndicator.Cell"; }
    Cell();
    DialogMessage::BubbleView& bubble() const { return *bubble_; }

private:
    std::shared_ptr<DialogMessage::BubbleView> bubble_;
};
}  // namespace TypingIndicator

namespace MessageControl {
// The pill behind a control of the row: corners of 14, the corner towards the message sharp (5).
class BubbleView final : public platform::ui::UIView {
public:
    enum class Style { leading, center, trailing };
    BubbleView();
    Style style() const { return style_; }
    // Requests a layout when the style changes.
    void setStyle(Style style);
    const std::shared_ptr<platform::ui::CAShapeLayer>& maskLayer() const { return maskLayer_; }
    void layoutSubviews() override;

private:
    Style style_ = Style::leading;
    std::shared_ptr<platform::ui::CAShapeLayer> maskLayer_;
};

// What the reaction control reports.
class ReactionControlDelegate {
public:
    virtual ~ReactionControlDelegate() = default;
    // Upvote or Downvote (QZMessageActions).
    virtual void reactionTapped(std::int64_t reaction) = 0;
    virtual void reactionPickerRequested() = 0;
};

// The reaction control: upvote, downvote and more reactions on a pill.
class ReactionView final : public platform::ui::UIView {
public:
    ReactionView();
    BubbleView& bubble() const { return *bubble_; }
    void setDelegate(std::weak_ptr<ReactionControlDelegate> delegate) { *delegate_ = std::move(delegate); }

private:
    std::shared_ptr<std::weak_ptr<ReactionControlDelegate>> delegate_;
    std::shared_ptr<BubbleView> bubble_;
};

// The row of controls under a message, 34 points high, pinned 8 points from the left under a bot
// message and 15 from the right under a user message.
class Cell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.MessageControl.Cell"; }
    Cell();

    // Shows the controls the model has; those that appear or go fade.
    void update(const Model& model);
    void align(DialogMessage::Model::Author author);
    ReactionView& reactionView() const { return *reactionView_; }

private:
    std::shared_ptr<platform::ui::UIStackView> controlsStackView_;
    std::shared_ptr<ReactionView> reactionView_;
    platform::ui::LayoutConstraintPtr leftAlignmentConstraint_;
    platform::ui::LayoutConstraintPtr rightAlignmentConstraint_;
};
}  // namespace MessageControl

}  // namespace mirevan::Chat
