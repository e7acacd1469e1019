#include <Mirevan/GeneralEntities/Chat/ChatView/TextContentView.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/MessageLabel.h>
#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>

#include <CommonAssets/FontFactory.h>
#include <Runtime/Guard.h>
#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIGestureRecognizer.h>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;
using platform::gfx::Color;

ui::NSAttributedString attributedString(const AttributedText& text) {
    ui::NSParagraphStyle paragraph;
    paragraph.alignment = text.leftAligned ? ui::NSTextAlignment::left : ui::NSTextAlignment::natural;
    paragraph.lineBreakMode =
        text.wordWrapping ? ui::NSLineBreakMode::byWordWrapping : ui::NSLineBreakMode::byCharWrapping;
    ui::NSAttributedString result(
        text.string, {{ui::NSAttributedStringKey::font, FontFactory::font(text.fontType, text.fontSize)},
                      {ui::NSAttributedStringKey::paragraphStyle, paragraph}});
    for (const auto& link : text.links) {
        // Links are counted in Unicode scalars, attributes in UTF-16 code units.
        const auto start = ui::utf16::fromScalar(text.string, link.location);
        const auto end = ui::utf16::fromScalar(text.string, link.location + link.length);
        if (end <= start) continue;
        const ui::NSRange range{start, end - start};
        result.addAttribute(linkAttributeName, link.url, range);
        if (link.underlined)
            result.addAttribute(ui::NSAttributedStringKey::underlineStyle,
                                double(static_cast<int>(ui::NSUnderlineStyle::single)), range);
    }
    return result;
}

TextContentView::TextContentView()
    : delegate_(std::make_shared<std::weak_ptr<ChatMessageCellTextContentDelegate>>()),
      textLabel_(std::make_shared<MessageLabel>()),
      tagLabel_(std::make_shared<ui::UILabel>()),
      mediaPreviewView_(std::make_shared<MediaPreviewView>(kMaxTextWidth)),
      stack_(std::make_shared<ui::UIStackView>()) {
    using Slot = std::weak_ptr<ChatMessageCellTextContentDelegate>;
    const std::weak_ptr<Slot> slot = delegate_;

    textLabel_->setTextAlignment(ui::NSTextAlignment::left);
    textLabel_->setTextColor(Color::black());
    textLabel_->setNumberOfLines(0);
    textLabel_->setLineBreakMode(ui::NSLineBreakMode::byWordWrapping);
    textLabel_->preferredMaxLayoutWidth = kMaxTextWidth;
    textLabel_->linkAttributeName = linkAttributeName;
    textLabel_->isUserInteractionEnabled = true;
    textLabel_->urlTapAction = platform::guard(slot, [](Slot& delegate, const platform::URL& url) {
        if (auto d = delegate.lock()) d->linkTapped(url);
    });
    textLabel_->addGestureRecognizer(std::make_shared<ui::UITapGestureRecognizer>(
        platform::guard(slot, [](Slot& delegate, ui::UIGestureRecognizer&) {
            if (auto d = delegate.lock()) d->contentTapped();
        })));
    textLabel_->addGestureRecognizer(std::make_shared<ui::UILongPressGestureRecognizer>(
        platform::guard(slot, [](Slot& delegate, ui::UIGestureRecognizer& recognizer) {
            if (recognizer.state() != ui::UIGestureRecognizer::State::began) return;
            if (auto d = delegate.lock()) d->contentLongPressed();
        })));

    // A tap on the preview opens its link.
    const std::weak_ptr<MediaPreviewView> preview = mediaPreviewView_;
    mediaPreviewView_->setHidden(true);
    mediaPreviewView_->setAccessibilityIdentifier("chat_message_preview");
    mediaPreviewView_->addGestureRecognizer(std::make_shared<ui::UITapGestureRecognizer>(
        platform::guard(slot, [preview](Slot& delegate, ui::UIGestureRecognizer&) {
            const auto view = preview.lock();
            const auto d = delegate.lock();
            if (view && d && view->mediaURL()) d->linkTapped(*view->mediaURL());
        })));

    tagLabel_->setFont(FontFactory::font(FontFactory::FontType::moderat, 12));
    tagLabel_->setTextColor(Color::hex(0x30C9E4));
    tagLabel_->setTextAlignment(ui::NSTextAlignment::left);
    tagLabel_->isUserInteractionEnabled = false;
    tagLabel_->setHidden(true);

    setupLayout();
}

void TextContentView::setupLayout() {
    stack_->setAxis(ui::Axis::vertical);
    stack_->setDistribution(ui::UIStackView::Distribution::fill);
    stack_->setAlignment(ui::UIStackView::Alignment::leading);
    stack_->setSpacing(4);
    addSubview(stack_);
    stack_->addArrangedSubview(textLabel_);
    stack_->addArrangedSubview(mediaPreviewView_);
    stack_->addArrangedSubview(tagLabel_);
    ui::makeConstraints(*stack_, [](auto& make) {
        make.edges().equalToSuperview().inset(ui::EdgeInsets{8, 12, 10, 12});
        make.width().lessThanOrEqualTo(kMaxTextWidth);
        // Nothing else sizes the stack across: it hugs its widest line.
        make.width().equalTo(0.0).priority(1);
    });
}

void TextContentView::configure(const ViewModel& model) {
    textLabel_->setAttributedText(model.attributedText);
    tagLabel_->setText(model.tagString.value_or(""));
    tagLabel_->setHidden(!model.tagString);
    if (model.mediaPreview) mediaPreviewView_->configure(*model.mediaPreview);
    mediaPreviewView_->setHidden(!model.mediaPreview);
    // A new text resizes this view and whatever is sized around it (the bubble, its row); a changed
    // intrinsic size alone lays out none of them, so a reused cell would keep the old bubble width.
    // A row's size is the list's own business: the walk ends at the cell.
    for (ui::UIView* view = this; view; view = view->superview()) {
        view->setNeedsLayout();
        if (dynamic_cast<ui::UICollectionViewCell*>(view)) break;
    }
}

}  // namespace mirevan::Chat::DialogMessage
