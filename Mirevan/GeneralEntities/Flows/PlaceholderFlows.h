#pragma once

#include <UI/AnyView.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// A plain screen for a flow that is not built yet: a title and a line of text from the English table,
// with an optional button.
platform::ui::AnyView placeholderScreen(const std::string& titleKey, const std::string& messageKey = {},
                                        const std::string& buttonKey = {}, std::function<void()> action = {});
std::shared_ptr<platform::ui::UIViewController> placeholderScreenController(const std::string& titleKey);

}  // namespace mirevan
