#include <Mirevan/Utilities/Categories/ApplicationExtras.h>

#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>

namespace mirevan {

void resignFirstResponder(platform::ui::UIApplication& application) {
    for (auto* window : application.windows())
        if (auto* responder = window->firstResponder()) responder->resignFirstResponder();
}

}  // namespace mirevan
