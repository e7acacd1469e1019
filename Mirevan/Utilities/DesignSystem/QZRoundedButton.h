#pragma once

#include <UI/Kit/UIControls.h>

namespace mirevan {

// A button laid out by a layout file: once built, its solid background becomes a rounded image of that
// colour, rounded by half the height it has then.
class QZRoundedButton : public platform::ui::UIButton {
public:
    explicit QZRoundedButton(platform::gfx::Rect frame = {}) : UIButton(frame) {}
    // Runs once its builder has set the frame and colours. A later height keeps the first image.
    void awakeFromNib();
};

// The settings forms' text field: text and editing keep 18 points clear at the sides.
class QZTextField : public platform::ui::UITextField {
public:
    explicit QZTextField(platform::gfx::Rect frame = {}) : UITextField(frame) {
        textContainerInset = {0, 18, 0, 18};
    }
};

}  // namespace mirevan
