#pragma once

#include <UI/Kit/UIView.h>

namespace platform::ui {

// A view with a size of its own, as a label or an image view has.
class SizedView : public UIView {
public:
    explicit SizedView(Size size) : size(size) {}
    Size intrinsicContentSize() const override { return size; }
    Size size;
};

}  // namespace platform::ui
