#include <Mirevan/Utilities/DesignSystem/StyledLabel.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::DesignSystem::Components {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

template <class Label>
StyledLabel<Label>::StyledLabel(gfx::Rect frame) : UIView(frame), innerLabel_(std::make_shared<Label>()) {
    setupView();
}

template <class Label>
void StyledLabel<Label>::setVerticalAligment(VerticalAligment alignment) {
    verticalAligment_ = alignment;
    updateLabelConstraints();
}

template <class Label>
void StyledLabel<Label>::setContentInsets(gfx::EdgeInsets insets) {
    contentInsets_ = insets;
    updateLabelConstraints();
}

template <class Label>
std::optional<std::string> StyledLabel<Label>::text() const {
    auto plain = innerLabel_->text();
    if (plain.empty()) return std::nullopt;
    return plain;
}

template <class Label>
void StyledLabel<Label>::setText(std::optional<std::string> text) {
    if (!text) {
        applyAttributedText(std::nullopt);
        return;
    }
    applyAttributedText(ui::NSAttributedString(std::move(*text)));
}

template <class Label>
void StyledLabel<Label>::setTextStyle(std::optional<Typography::TextStyle> style) {
    textStyle_ = std::move(style);
    const auto plain = text();
    if (!plain) return;
    applyAttributedText(ui::NSAttributedString(
        *plain, textStyle_ ? Typography::textAttributes(*textStyle_) : ui::Attributes{}));
}

template <class Label>
void StyledLabel<Label>::setNumberOfLines(int lines) {
    innerLabel_->setNumberOfLines(lines);
    invalidateIntrinsicContentSize();
}

template <class Label>
gfx::Size StyledLabel<Label>::intrinsicContentSize() const {
    auto size = innerLabel_->intrinsicContentSize();
    const auto insets = contentInsets();
    return {size.width + insets.leading + insets.trailing, size.height + insets.top + insets.bottom};
}

template <class Label>
void StyledLabel<Label>::setupView() {
    addSubview(innerLabel_);
    innerLabel_->isUserInteractionEnabled = false;
    isExclusiveTouch = true;
    isUserInteractionEnabled = false;
    updateLabelConstraints();
}

template <class Label>
void StyledLabel<Label>::updateLabelConstraints() {
    ui::LayoutConstraint::deactivate(minorConstraints_);
    minorConstraints_.clear();
    const auto insets = contentInsets();
    const auto alignment = verticalAligment();
    auto self = anchors(*this);
    ui::remakeConstraints(*innerLabel_, [&](ui::ConstraintMaker& make) {
        make.left().equalTo(self.left).offset(insets.leading);
        make.right().equalTo(self.right).offset(-insets.trailing);
        switch (alignment) {
            case VerticalAligment::top:
                make.top().equalTo(self.top).offset(insets.top);
                make.bottom().lessThanOrEqualTo(self.bottom).offset(-insets.bottom);
                break;
            case VerticalAligment::bottom:
                make.bottom().equalTo(self.bottom).offset(-insets.bottom);
                make.top().greaterThanOrEqualTo(self.top).offset(insets.top);
                break;
            case VerticalAligment::center:
                make.top().greaterThanOrEqualTo(self.top).offset(insets.top);
                make.bottom().lessThanOrEqualTo(self.bottom).offset(-insets.bottom);
                break;
        }
    });
    if (alignment == VerticalAligment::center)
        minorConstraints_.push_back(anchors(*innerLabel_).centerY.equalTo(self.centerY));
    for (const auto& constraint : minorConstraints_) {
        constraint->setPriority(ui::LayoutPriority::defaultLow);
        constraint->setActive(true);
    }
    invalidateIntrinsicContentSize();
}

template <class Label>
void StyledLabel<Label>::applyAttributedText(std::optional<ui::NSAttributedString> text) {
    if (!text) {
        innerLabel_->setAttributedText(ui::NSAttributedString());
        return;
    }
    ui::NSMutableAttributedString styled(
        text->string(), textStyle_ ? Typography::textAttributes(*textStyle_) : ui::Attributes{});
    text->enumerateAttributes({0, text->length()}, false,
                              [&](const ui::Attributes& attributes, ui::NSRange range, bool&) {
                                  if (!attributes.empty()) styled.addAttributes(attributes, range);
                              });
    innerLabel_->setAttributedText(std::move(styled));
    invalidateIntrinsicContentSize();
}

template class StyledLabel<ui::UILabel>;

}  // namespace mirevan::DesignSystem::Components
