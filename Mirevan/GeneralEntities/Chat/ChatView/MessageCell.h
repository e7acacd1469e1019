#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>

#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/Layout/LayoutConstraint.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan::Chat::DialogMessage {

class BubbleView;

// The badge of the user's reaction: a white tile with the reaction's icon.
class ReactionView final : public platform::ui::UIView {
public:
    ReactionView();
    // The asset name of each reaction's icon.
    static std::string imageName(Reaction reaction);
    static platform::ui::UIImage image(Reaction reaction);
    platform::ui::UIImageView& reactionImageView() const { return *reactionImageView_; }

private:
    std::shared_ptr<platform::ui::UIImageView> backgroundView_;
    std::shared_ptr<platform::ui::UIImageView> reactionImageView_;
};

// What a message cell reports: a tap on its bubble, and a tap on its reaction badge.
class ChatMessageCellDelegate {
public:
    virtual ~ChatMessageCellDelegate() = default;
    virtual void bubbleTapped() = 0;
    virtual void reactionBadgeTapped() = 0;
};

// The cell of one bot or user message: the bubble with the content view the display manager puts
// in it, and over the bubble the remembered checkmark and the reaction badge. A bot bubble starts
// 8 points from the left edge, a user bubble ends 14 points from the right.
class MessageCell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.DialogMessage.MessageCell"; }
    static constexpr double kBotInset = 8, kUserInset = 14;

    MessageCell();

    // Lays the cell out for a message: reaction badge, bubble shape and grouping, side, remembered
    // badge and tint.
    void configure(const Model& model);
    void setRemembered(bool remembered, Model::Author author);
    void hideReaction(bool animated);
    void showReaction(Reaction reaction);
    // Puts `view` into the bubble, replacing the one there (nothing when it is already there).
    void setContentView(std::shared_ptr<platform::ui::UIView> view);

    // Held weakly; the gesture callbacks read it through a slot of their own, never through the cell.
    void setDelegate(std::weak_ptr<ChatMessageCellDelegate> delegate) { *delegate_ = std::move(delegate); }
    std::shared_ptr<ChatMessageCellDelegate> delegate() const { return delegate_->lock(); }

    BubbleView& bubbleView() const { return *bubbleView_; }
    const std::shared_ptr<platform::ui::UIView>& messageContentView() const { return messageContentView_; }
    platform::ui::UIImageView& rememberedCheckmark() const { return *rememberedCheckmark_; }
    ReactionView& reactionView() const { return *reactionView_; }
    platform::ui::UIView& decorationsContainer() const { return *decorationsContainer_; }

private:
    std::shared_ptr<std::weak_ptr<ChatMessageCellDelegate>> delegate_;
    std::shared_ptr<BubbleView> bubbleView_;
    std::shared_ptr<platform::ui::UIView> decorationsContainer_;
    std::shared_ptr<platform::ui::UIImageView> rememberedCheckmark_;
    std::shared_ptr<ReactionView> reactionView_;
    std::shared_ptr<platform::ui::UIView> messageContentView_;
    platform::ui::LayoutConstraintPtr bubbleLeftAnchorConstraint_;
    platform::ui::LayoutConstraintPtr bubbleRightAnchorConstraint_;
    platform::ui::LayoutConstraintPtr rememberedBadgeLeftAnchorConstraint_;
    platform::ui::LayoutConstraintPtr rememberedBadgeRightAnchorConstraint_;
};

}  // namespace mirevan::Chat::DialogMessage
