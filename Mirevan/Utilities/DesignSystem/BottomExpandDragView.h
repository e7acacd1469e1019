#pragma once

#include <UI/Kit/UIView.h>

#include <memory>

namespace mirevan {

// The grab handle on top of a bottom sheet: a white strip with rounded top corners and a shadow,
// holding a small grabber bar. Its height comes from its own constraints.
class BottomExpandDragView : public platform::ui::UIView {
public:
    BottomExpandDragView();
    const std::shared_ptr<platform::ui::UIView>& grabber() const { return grabber_; }

private:
    std::shared_ptr<platform::ui::UIView> grabber_;
};

}  // namespace mirevan
