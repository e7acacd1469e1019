#pragma once

namespace platform::ui {
class UIApplication;
}

namespace mirevan {

// Dismisses the keyboard wherever it is: the first responder of every window of the application
// resigns.
void resignFirstResponder(platform::ui::UIApplication& application);

}  // namespace mirevan
