#pragma once

#include <UI/Kit/UIView.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

// The system's permission question as drawn over a window: the window dimmed, and in the middle a
// panel with the question above "Don't Allow" and "Allow" side by side. The dimmed view, which the
// caller adds to the window and removes, is named `identifier`; the buttons `identifier` + "-" + their
// title. A tap hands `answer` the choice.
struct PermissionQuestion {
    static constexpr const char* kAllowTitle = "Allow";
    static constexpr const char* kDontAllowTitle = "Don't Allow";

    static std::shared_ptr<UIView> make(gfx::Rect windowBounds, const std::string& question,
                                        double questionHeight, const std::string& identifier,
                                        std::function<void(bool)> answer);
};

}  // namespace platform::ui
