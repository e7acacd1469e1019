#pragma once

#include <UI/Kit/UIControls.h>

#include <optional>
#include <string>

namespace mirevan {

// A text button that draws a line under itself while selected (or always): tab-like choices and the
// alert card's links. Its titles are bold, faded to 40 % of the tint when not selected.
class UnderlineButton : public platform::ui::UIButton {
public:
    UnderlineButton();

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    // Extra width on each side of the content's size.
    double lineLedge() const { return lineLedge_; }
    void setLineLedge(double ledge);
    bool alwaysUnderlined() const { return alwaysUnderlined_; }
    void setAlwaysUnderlined(bool always);

    // The normal title in the tint at 40 %, the selected and highlighted ones in the full tint.
    void setUnderlinedTitle(const std::string& text);

    platform::gfx::Size intrinsicContentSize() const override;
    void tintColorDidChange() override;
    void draw(platform::gfx::Painter& painter, platform::gfx::Rect rect) override;

protected:
    void stateDidChange() override;

private:
    double lineWidth_ = 4;
    double lineLedge_ = 1;
    bool alwaysUnderlined_ = false;
    // The text of the attributed titles, so a new tint can recolour them; plain titles are left alone.
    std::optional<std::string> underlinedTitle_;
};

}  // namespace mirevan
