#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/MessageBubbleView.h>
#include <Mirevan/GeneralEntities/GeneralViews/GeneratedImagesProvider.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Graphics/Painter.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIGestureRecognizer.h>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::Color;

namespace {
namespace MessageCellArt {
constexpr double kScale = 3;

// A white tile inset 3 points in 31, corner radius 8, on a soft shadow.
ui::UIImage reactionBackground() {
    return GeneratedImagesProvider::shared().image("Chat-reactionBackground", [] {
        constexpr double kSide = 31;
        gfx::Image image(int(kSide * kScale), int(kSide * kScale), kScale);
        gfx::Painter painter(image);
        const auto tile = gfx::Path::roundedRect({3, 3, kSide - 6, kSide - 6}, 8);
        painter.drawShadow(tile, gfx::Shadow{Color::black().opacity(0.2), 5, 0, 0});
        painter.fill(tile, gfx::Paint(Color::white()));
        return ui::UIImage(image);
    });
}

// A filled light-blue disc with a white tick.
ui::UIImage rememberedCheckmark() {
    return GeneratedImagesProvider::shared().image("Chat-RememberedMessageCheckmark", [] {
        constexpr double kSide = 20;
        gfx::Image image(int(kSide * kScale), int(kSide * kScale), kScale);
        gfx::Painter painter(image);
        painter.fill(gfx::Path::circle({0, 0, kSide, kSide}), gfx::Paint(Color::hex(0x30C9E4)));
        gfx::Path tick;
        tick.moveTo({5.5, 10.5});
        tick.lineTo({8.5, 13.5});
        tick.lineTo({14.5, 7});
        gfx::StrokeStyle style;
        style.lineWidth = 2;
        style.cap = gfx::StrokeStyle::Cap::round;
        style.join = gfx::StrokeStyle::Join::round;
        painter.stroke(tick, gfx::Paint(Color::white()), style);
        return ui::UIImage(image);
    });
}
}  // namespace MessageCellArt
}  // namespace

ReactionView::ReactionView()
    : backgroundView_(std::make_shared<ui::UIImageView>(MessageCellArt::reactionBackground())),
      reactionImageView_(std::make_shared<ui::UIImageView>(std::nullopt)) {
    backgroundView_->setContentMode(ui::UIViewContentMode::scaleAspectFit);
    addSubview(backgroundView_);
    ui::makeConstraints(*backgroundView_, [](auto& make) { make.edges().equalToSuperview(); });
    reactionImageView_->setContentMode(ui::UIViewContentMode::scaleAspectFit);
    addSubview(reactionImageView_);
    ui::makeConstraints(*reactionImageView_, [](auto& make) { make.center().equalToSuperview(); });
}

std::string ReactionView::imageName(Reaction reaction) {
    switch (reaction) {
        case Reaction::downvote:
            return "chat_reaction_downvote";
        case Reaction::upvote:
            return "chat_reaction_upvote";
        case Reaction::love:
            return "chat_reaction_love";
        case Reaction::funny:
            return "chat_reaction_funny";
        case Reaction::meaningless:
            return "chat_reaction_meaningless";
        case Reaction::offensive:
            return "chat_reaction_offensive";
    }
    return {};
}

ui::UIImage ReactionView::image(Reaction reaction) {
    return ui::UIImage::named(imageName(reaction), commonAssets()).value_or(ui::UIImage());
}

MessageCell::MessageCell()
    : delegate_(std::make_shared<std::weak_ptr<ChatMessageCellDelegate>>()),
      bubbleView_(std::make_shared<BubbleView>()),
      decorationsContainer_(std::make_shared<ui::UIView>()),
      rememberedCheckmark_(std::make_shared<ui::UIImageView>(MessageCellArt::rememberedCheckmark())),
      reactionView_(std::make_shared<ReactionView>()) {
    using Slot = std::weak_ptr<ChatMessageCellDelegate>;
    const std::weak_ptr<Slot> slot = delegate_;
    auto& content = contentView();

    content.addSubview(bubbleView_);
    bubbleView_->setAccessibilityIdentifier("chat_message_bubble");
    ui::makeConstraints(*bubbleView_, [](auto& make) { make.top().bottom().equalToSuperview(); });
    const auto bubble = ui::anchors(*bubbleView_);
    const auto row = ui::anchors(content);
    bubbleLeftAnchorConstraint_ = bubble.left.equalTo(row.left, kBotInset);
    bubbleRightAnchorConstraint_ = bubble.right.equalTo(row.right, -kUserInset);
    bubbleView_->addGestureRecognizer(std::make_shared<ui::UITapGestureRecognizer>(
        platform::guard(slot, [](Slot& delegate, ui::UIGestureRecognizer&) {
            if (auto d = delegate.lock()) d->bubbleTapped();
        })));

    decorationsContainer_->isUserInteractionEnabled = false;
    content.addSubview(decorationsContainer_);
    ui::makeConstraints(*decorationsContainer_, [this](auto& make) { make.edges().equalTo(bubbleView_); });

    content.addSubview(reactionView_);
    ui::makeConstraints(*reactionView_, [this](auto& make) {
        make.centerX().equalTo(ui::anchors(*decorationsContainer_).right);
        make.bottom().equalTo(ui::anchors(*decorationsContainer_).bottom).offset(3);
        make.size().equalTo(gfx::Size{31, 31});
    });

    auto& checkLayer = rememberedCheckmark_->layer();
    checkLayer.setShadowOpacity(0.5);
    checkLayer.setShadowColor(Color::hex(0x99E9FF));
    checkLayer.setShadowOffset({0, 0});
    checkLayer.setShadowRadius(3);
    decorationsContainer_->addSubview(rememberedCheckmark_);
    ui::makeConstraints(*rememberedCheckmark_, [this](auto& make) {
        make.size().equalTo(gfx::Size{20, 20});
        make.top().equalTo(ui::anchors(*decorationsContainer_).top).offset(-5);
    });
    const auto check = ui::anchors(*rememberedCheckmark_);
    const auto decorations = ui::anchors(*decorationsContainer_);
    rememberedBadgeRightAnchorConstraint_ = check.right.equalTo(decorations.right, 8);
    rememberedBadgeLeftAnchorConstraint_ = check.left.equalTo(decorations.left, -8);

    reactionView_->setHidden(true);
    reactionView_->setAccessibilityIdentifier("chat_message_reaction");
    reactionView_->addGestureRecognizer(std::make_shared<ui::UITapGestureRecognizer>(
        platform::guard(slot, [](Slot& delegate, ui::UIGestureRecognizer&) {
            if (auto d = delegate.lock()) d->reactionBadgeTapped();
        })));
    setRemembered(false, Model::Author::bot);
}

void MessageCell::configure(const Model& model) {
    if (model.reaction)
        showReaction(*model.reaction);
    else
        hideReaction(false);
    bubbleView_->groupingType = model.groupingPosition;
    const bool user = model.author == Model::Author::user;
    bubbleView_->shapeType = user ? BubbleView::ShapeType::user : BubbleView::ShapeType::bot;
    // Deactivate before activating, so that the two sides never hold at once.
    (user ? bubbleLeftAnchorConstraint_ : bubbleRightAnchorConstraint_)->setActive(false);
    (user ? bubbleRightAnchorConstraint_ : bubbleLeftAnchorConstraint_)->setActive(true);
    bubbleView_->setNeedsLayout();
    setRemembered(model.rememberedMemoryItemId.has_value(), model.author);
}

void MessageCell::setRemembered(bool remembered, Model::Author author) {
    rememberedCheckmark_->setAlpha(remembered ? 1 : 0);
    rememberedCheckmark_->layer().setTransform(remembered ? ui::CATransform3D::identity()
                                                          : ui::CATransform3D::scale(0, 0));
    const bool user = author == Model::Author::user;
    (user ? rememberedBadgeLeftAnchorConstraint_ : rememberedBadgeRightAnchorConstraint_)->setActive(false);
    (user ? rememberedBadgeRightAnchorConstraint_ : rememberedBadgeLeftAnchorConstraint_)->setActive(true);
    if (remembered)
        bubbleView_->setOpaqueColor(Color::hex(0xC1F2FF));
    else if (user)
        bubbleView_->setOpaqueColor(std::nullopt);
    else
        bubbleView_->setOpaqueColor(Color::white());
}

void MessageCell::showReaction(Reaction reaction) {
    reactionView_->reactionImageView().setImage(ReactionView::image(reaction));
    reactionView_->setHidden(false);
}

void MessageCell::hideReaction(bool animated) {
    if (reactionView_->isHidden()) return;
    auto& layer = reactionView_->layer();
    layer.setTransform(ui::CATransform3D::identity());
    if (!animated) {
        reactionView_->setHidden(true);
        return;
    }
    const std::weak_ptr<ReactionView> badge = reactionView_;
    ui::UIView::animate(
        0.3,
        [badge] {
            if (auto b = badge.lock()) b->layer().setTransform(ui::CATransform3D::scale(0.05, 0.05));
        },
        [badge](bool) {
            if (auto b = badge.lock()) b->setHidden(true);
        });
}

void MessageCell::setContentView(std::shared_ptr<ui::UIView> view) {
    if (view == messageContentView_) return;
    if (messageContentView_) messageContentView_->removeFromSuperview();
    messageContentView_ = std::move(view);
    if (!messageContentView_) return;
    bubbleView_->addSubview(messageContentView_);
    ui::makeConstraints(*messageContentView_, [](auto& make) { make.edges().equalToSuperview(); });
}

}  // namespace mirevan::Chat::DialogMessage
