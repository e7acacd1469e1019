#include <Mirevan/GeneralEntities/Chat/ChatView/ChatRowCells.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

#include <variant>

namespace mirevan::Chat {

using platform::gfx::Color;
using platform::gfx::Font;
namespace ui = platform::ui;

namespace {
namespace ChatRowStyle {
// Room left on the far side of a message bubble, and the text's insets inside it.
constexpr double kFarSideRoom = 60;
constexpr double kTextInsetX = 14, kTextInsetY = 10;
constexpr double kBubbleRadius = 19, kControlRadius = 14;
const Color kBotBubble = Color::rgb(0, 0, 0, 0.35);
const Color kUserBubble = Color::hex(0x6f4cff);
const Color kLinePill = Color::rgb(0, 0, 0, 0.2);

std::string messageText(const DialogMessage::Model& model) {
    if (const auto* text = std::get_if<DialogMessage::TextContentModel>(&model.content))
        return text->attributedText.string;
    if (std::holds_alternative<DialogMessage::ImageContentModel>(model.content)) return "Photo";
    return "Voice message";
}
}  // namespace ChatRowStyle
}  // namespace

namespace DialogMessage {

MessageCell::MessageCell()
    : bubble_(std::make_shared<ui::UIView>()), label_(std::make_shared<ui::UILabel>()) {
    contentView().addSubview(bubble_);
    bubble_->addSubview(label_);
    bubble_->layer().setCornerRadius(ChatRowStyle::kBubbleRadius);
    bubble_->setAccessibilityIdentifier("chat_message_bubble");
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(ui::NSLineBreakMode::byWordWrapping);
    label_->setFont(Font::system(16));
    label_->setTextColor(Color::white());
    ui::makeConstraints(*label_, [](auto& make) {
        make.left().right().equalToSuperview().inset(
            ui::EdgeInsets{0, ChatRowStyle::kTextInsetX, 0, ChatRowStyle::kTextInsetX});
        make.top().bottom().equalToSuperview().inset(
            ui::EdgeInsets{ChatRowStyle::kTextInsetY, 0, ChatRowStyle::kTextInsetY, 0});
    });
}

void MessageCell::show(const Model& model) {
    label_->setText(ChatRowStyle::messageText(model));
    const bool bot = model.author == Model::Author::bot;
    bubble_->setBackgroundColor(bot ? ChatRowStyle::kBotBubble : ChatRowStyle::kUserBubble);
    if (side_ != model.author) {
        side_ = model.author;
        ui::remakeConstraints(*bubble_, [bot](auto& make) {
            make.top().bottom().equalToSuperview();
            if (bot) {
                make.left().equalToSuperview();
                make.right().lessThanOrEqualToSuperview().inset(ChatRowStyle::kFarSideRoom);
            } else {
                make.right().equalToSuperview();
                make.left().greaterThanOrEqualToSuperview().inset(ChatRowStyle::kFarSideRoom);
            }
        });
    }
    wrapAt(contentView().bounds().width());
}

void MessageCell::apply(const ui::UICollectionViewLayoutAttributes& attributes) {
    UICollectionViewCell::apply(attributes);
    wrapAt(attributes.frame.width());
}

void MessageCell::wrapAt(double rowWidth) {
    const double width = rowWidth - ChatRowStyle::kFarSideRoom - 2 * ChatRowStyle::kTextInsetX;
    if (width > 0 && width != label_->preferredMaxLayoutWidth) {
        label_->preferredMaxLayoutWidth = width;
        label_->invalidateIntrinsicContentSize();
    }
}

}  // namespace DialogMessage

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

Cell::Cell() : bubble_(std::make_shared<ui::UIView>()) {
    contentView().addSubview(bubble_);
    bubble_->setBackgroundColor(ChatRowStyle::kBotBubble);
    bubble_->layer().setCornerRadius(ChatRowStyle::kBubbleRadius);
    bubble_->setAccessibilityIdentifier("chat_typing_indicator");
    ui::makeConstraints(*bubble_, [](auto& make) {
        make.top().bottom().left().equalToSuperview();
        make.width().equalTo(64.0);
        make.height().equalTo(38.0);
    });
    for (int dot = 0; dot < 3; ++dot) {
        auto view = std::make_shared<ui::UIView>(platform::gfx::Rect{16.0 + dot * 12.0, 15, 8, 8});
        view->setBackgroundColor(Color::white());
        view->layer().setCornerRadius(4);
        bubble_->addSubview(view);
    }
}

}  // namespace TypingIndicator

namespace MessageControl {

Cell::Cell() : pill_(std::make_shared<ui::UIView>()) {
    contentView().addSubview(pill_);
    pill_->setBackgroundColor(ChatRowStyle::kLinePill);
    pill_->layer().setCornerRadius(ChatRowStyle::kControlRadius);
    pill_->setAccessibilityIdentifier("chat_message_controls");
    ui::makeConstraints(*pill_, [](auto& make) {
        make.top().bottom().left().equalToSuperview();
        make.width().equalTo(108.0);
        make.height().equalTo(34.0);
    });
}

}  // namespace MessageControl

}  // namespace mirevan::Chat
