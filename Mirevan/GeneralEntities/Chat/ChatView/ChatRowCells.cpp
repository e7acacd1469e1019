#include <Mirevan/GeneralEntities/Chat/ChatView/ChatRowCells.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/MessageBubbleView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <MirevanUIKit/Shapes.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Runtime/Guard.h>
#include <UI/Kit/CAShapeLayer.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>

#include <variant>

namespace mirevan::Chat {

using platform::gfx::Color;
using platform::gfx::Font;
namespace ui = platform::ui;

namespace {
namespace ChatRowStyle {
constexpr double kControlRadius = 14;
const Color kLinePill = Color::rgb(0, 0, 0, 0.2);

}  // namespace ChatRowStyle
}  // namespace

namespace ServiceMessage {

Cell::Cell() : pill_(std::make_shared<ui::UIView>()), label_(std::make_shared<ui::UILabel>()) {
    contentView().addSubview(pill_);
    pill_->addSubview(label_);
    pill_->setBackgroundColor(ChatRowStyle::kLinePill);
    pill_->layer().setCornerRadius(ChatRowStyle::kControlRadius);
    label_->setFont(Font::system(13));
    label_->setTextColor(Color::white());
    label_->setNumberOfLines(0);
    label_->setTextAlignment(ui::NSTextAlignment::center);
    ui::makeConstraints(*pill_, [](auto& make) {
        make.top().bottom().equalToSuperview();
        make.centerX().equalToSuperview();
        make.left().greaterThanOrEqualToSuperview().inset(16);
    });
    ui::makeConstraints(*label_, [](auto& make) {
        make.edges().equalToSuperview().inset(ui::EdgeInsets{6, 12, 6, 12});
    });
}

}  // namespace ServiceMessage

namespace TypingIndicator {

Cell::Cell() : bubble_(std::make_shared<DialogMessage::BubbleView>()) {
    contentView().addSubview(bubble_);
    bubble_->shapeType = DialogMessage::BubbleView::ShapeType::bot;
    bubble_->setOpaqueColor(Color::white());
    bubble_->setAccessibilityIdentifier("chat_typing_indicator");
    ui::makeConstraints(*bubble_, [](auto& make) {
        make.top().bottom().equalToSuperview();
        make.left().equalToSuperview().inset(DialogMessage::MessageCell::kBotInset);
        make.width().equalTo(64.0);
        make.height().equalTo(38.0);
    });
    for (int dot = 0; dot < 3; ++dot) {
        auto view = std::make_shared<ui::UIView>(platform::gfx::Rect{16.0 + dot * 12.0, 15, 8, 8});
        view->setBackgroundColor(Color::hex(0x9A9A9A));
        view->layer().setCornerRadius(4);
        bubble_->addSubview(view);
    }
}

}  // namespace TypingIndicator

namespace MessageControl {

BubbleView::BubbleView() : maskLayer_(ui::CAShapeLayer::layer()) {
    setBackgroundColor(ChatRowStyle::kLinePill);
    layer().setMask(maskLayer_);
}

void BubbleView::setStyle(Style style) {
    if (style == style_) return;
    style_ = style;
    setNeedsLayout();
}

void BubbleView::layoutSubviews() {
    UIView::layoutSubviews();
    std::map<UIRectCorner, double> rounds{{UIRectCorner::allCorners(), ChatRowStyle::kControlRadius}};
    if (style_ == Style::leading) rounds[UIRectCorner::topLeft()] = 5;
    if (style_ == Style::trailing) rounds[UIRectCorner::topRight()] = 5;
    maskLayer_->setFrame(layer().bounds());
    maskLayer_->setPath(CustomRoundedRect(std::move(rounds)).bezierPath(bounds()));
}

ReactionView::ReactionView()
    : delegate_(std::make_shared<std::weak_ptr<ReactionControlDelegate>>()),
      bubble_(std::make_shared<BubbleView>()) {
    using Slot = std::weak_ptr<ReactionControlDelegate>;
    const std::weak_ptr<Slot> slot = delegate_;
    addSubview(bubble_);
    ui::makeConstraints(*bubble_, [](auto& make) { make.edges().equalToSuperview(); });
    auto stack = std::make_shared<ui::UIStackView>();
    stack->setAxis(ui::Axis::horizontal);
    stack->setAlignment(ui::UIStackView::Alignment::top);
    stack->setSpacing(2);
    addSubview(stack);
    ui::makeConstraints(*stack, [](auto& make) { make.edges().equalToSuperview(); });
    const auto button = [&](const std::string& image, std::function<void(ReactionControlDelegate&)> report) {
        auto made = std::make_shared<ui::UIButton>();
        made->setImage(ui::UIImage::named(image, commonAssets()));
        made->setAccessibilityIdentifier(image);
        ui::makeConstraints(*made, [](auto& make) { make.size().equalTo(platform::gfx::Size{34, 34}); });
        ActionKit::addTapHandler(made, platform::guard(slot, [report = std::move(report)](Slot& delegate) {
                                     if (auto d = delegate.lock()) report(*d);
                                 }));
        stack->addArrangedSubview(made);
    };
    button("chat_reaction_upvote",
           [](ReactionControlDelegate& d) { d.reactionTapped(QZMessageActions::upvote); });
    button("chat_reaction_downvote",
           [](ReactionControlDelegate& d) { d.reactionTapped(QZMessageActions::downvote); });
    button("chat_reaction_open_picker", [](ReactionControlDelegate& d) { d.reactionPickerRequested(); });
}

Cell::Cell()
    : controlsStackView_(std::make_shared<ui::UIStackView>()),
      reactionView_(std::make_shared<ReactionView>()) {
    controlsStackView_->setAxis(ui::Axis::horizontal);
    controlsStackView_->setAlignment(ui::UIStackView::Alignment::fill);
    controlsStackView_->setSpacing(2);
    controlsStackView_->setAccessibilityIdentifier("chat_message_controls");
    contentView().addSubview(controlsStackView_);
    ui::makeConstraints(*controlsStackView_, [](auto& make) {
        make.top().bottom().equalToSuperview();
        make.height().equalTo(34.0);
    });
    const auto stack = ui::anchors(*controlsStackView_);
    const auto row = ui::anchors(contentView());
    leftAlignmentConstraint_ = stack.left.equalTo(row.left, 8);
    rightAlignmentConstraint_ = stack.right.equalTo(row.right, -15);
    controlsStackView_->addArrangedSubview(reactionView_);
    reactionView_->setHidden(true);
    reactionView_->setAlpha(0);
}

void Cell::align(DialogMessage::Model::Author author) {
    const bool user = author == DialogMessage::Model::Author::user;
    (user ? leftAlignmentConstraint_ : rightAlignmentConstraint_)->setActive(false);
    (user ? rightAlignmentConstraint_ : leftAlignmentConstraint_)->setActive(true);
}

void Cell::update(const Model& model) {
    const bool hidden = !model.reactionControl;
    if (reactionView_->isHidden() != hidden) {
        reactionView_->setHidden(hidden);
        reactionView_->setAlpha(hidden ? 0 : 1);
    }
    // The pill at the message's edge takes the sharp corner; the reaction control is the only pill.
    const bool user = model.messageAuthor == DialogMessage::Model::Author::user;
    if (!hidden)
        reactionView_->bubble().setStyle(user ? BubbleView::Style::trailing : BubbleView::Style::leading);
    controlsStackView_->layoutIfNeeded();
}

}  // namespace MessageControl

}  // namespace mirevan::Chat
