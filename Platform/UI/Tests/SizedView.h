#pragma once

#include <UI/Kit/UIView.h>

namespace platform::ui {

// A view with a size of its own, as a label or an image view has.
class SizedView : public UIView {
public:
    explicit SizedView(gfx::Size size) : size(size) {}
    gfx::Size intrinsicContentSize() const override { return size; }
    gfx::Size size;
};

}  // namespace platform::ui
