#pragma once

#include <Mirevan/Utilities/DesignSystem/Typography.h>

#include <UI/Kit/Layout/LayoutConstraint.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::DesignSystem::Components {

// A label with a text style laid under every text it is given, insets around it and a vertical
// alignment inside the view. It takes no touches: they reach what lies behind it. Built for
// `platform::ui::UILabel` (StyledLabel.cpp); another label class needs its own instantiation there.
template <class Label = platform::ui::UILabel>
class StyledLabel : public platform::ui::UIView {
public:
    enum class VerticalAligment { top, bottom, center };

    explicit StyledLabel(platform::gfx::Rect frame = {});

    virtual VerticalAligment verticalAligment() const { return verticalAligment_; }
    void setVerticalAligment(VerticalAligment alignment);
    virtual platform::gfx::EdgeInsets contentInsets() const { return contentInsets_; }
    void setContentInsets(platform::gfx::EdgeInsets insets);

    // The label's plain text; absent while it shows none.
    virtual std::optional<std::string> text() const;
    virtual void setText(std::optional<std::string> text);
    void setAttributedText(std::optional<platform::ui::NSAttributedString> text) {
        applyAttributedText(std::move(text));
    }

    const std::optional<Typography::TextStyle>& textStyle() const { return textStyle_; }
    // Re-styles the label's plain text (runs of an earlier attributed text are dropped).
    void setTextStyle(std::optional<Typography::TextStyle> style);
    virtual void setNumberOfLines(int lines);

    const std::vector<platform::ui::LayoutConstraintPtr>& minorConstraints() const {
        return minorConstraints_;
    }
    virtual void setMinorConstraints(std::vector<platform::ui::LayoutConstraintPtr> constraints) {
        minorConstraints_ = std::move(constraints);
    }

    const std::shared_ptr<Label>& innerLabel() const { return innerLabel_; }

    platform::gfx::Size intrinsicContentSize() const override;

protected:
    virtual void setupView();
    virtual void updateLabelConstraints();
    // The text with the style under it: the style's attributes, then the text's own runs over them.
    virtual void applyAttributedText(std::optional<platform::ui::NSAttributedString> text);

private:
    VerticalAligment verticalAligment_ = VerticalAligment::center;
    platform::gfx::EdgeInsets contentInsets_;
    std::optional<Typography::TextStyle> textStyle_;
    std::vector<platform::ui::LayoutConstraintPtr> minorConstraints_;
    std::shared_ptr<Label> innerLabel_;
};

using StyledUILabel = StyledLabel<platform::ui::UILabel>;

extern template class StyledLabel<platform::ui::UILabel>;

}  // namespace mirevan::DesignSystem::Components
