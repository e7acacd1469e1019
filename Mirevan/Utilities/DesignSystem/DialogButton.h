#pragma once

#include <UI/Kit/UIControls.h>

#include <memory>

namespace mirevan {

class DialogButton;

// The whole look of a dialog button, by style: base look, the look of the current state, the layer
// after layout, and the size the button reports.
class DialogButtonStylist {
public:
    virtual ~DialogButtonStylist() = default;
    virtual void setup(DialogButton& button) = 0;
    virtual void updateAppearance(DialogButton& button) = 0;
    virtual void layout(DialogButton& button) = 0;
    virtual platform::gfx::Size intrinsicContentSize(const DialogButton& button,
                                                     platform::gfx::Size superSize) = 0;
};

// The button of dialogs and sheets built in code; its style's stylist (one per button) draws it.
class DialogButton : public platform::ui::UIButton {
public:
    enum class Style {
        cancel,
        callToAction,
        callToActionLargeGreen,
        callToActionSmallGreen,
        callToActionLargeGray,
        callToActionGray
    };

    explicit DialogButton(Style style);

    Style style() const { return style_; }
    DialogButtonStylist& stylist() const { return *stylist_; }
    static std::unique_ptr<DialogButtonStylist> makeStylist(Style style);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;
    void layoutSubviews() override;
    platform::gfx::Size intrinsicContentSize() const override;

    // A clear button with a black bold title, faded to half while highlighted; at least 100 × 46.
    class CancelStylist;
    // A black capsule with a white bold title, half transparent while highlighted; at least 112 × 46.
    class CallToActionStylist;
    // A green capsule (white with a border while disabled); at least its default size.
    class CallToActionGreenStylist;
    // A light grey capsule, darker while highlighted; at least its default size.
    class CallToActionGrayStylist;

    // The numbers the green and grey stylists are made with.
    struct Metrics {
        double defaultHeight;
        double defaultWidth;
        double fontSize;
        platform::gfx::EdgeInsets contentInsets;
    };

private:
    Style style_;
    std::unique_ptr<DialogButtonStylist> stylist_;
};

}  // namespace mirevan
