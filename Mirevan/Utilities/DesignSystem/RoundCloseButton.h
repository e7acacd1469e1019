#pragma once

#include <UI/Kit/UIControls.h>

namespace mirevan {

// A round close button drawn in code; its size is its image's.
class RoundCloseButton : public platform::ui::UIButton {
public:
    enum class Style { light, dark, smallLight };

    explicit RoundCloseButton(Style style);
    Style style() const { return style_; }

    // The drawn close image of a style: a filled circle crossed by two round-capped strokes.
    static platform::ui::UIImage image(Style style);

private:
    Style style_;
};

}  // namespace mirevan
