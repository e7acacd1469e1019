#include <UI/OpenURL.h>

namespace platform::ui {

OpenURLAction::Result OpenURLAction::operator()(const URL& url) const {
    auto result = handler_ ? handler_(url) : Result::systemAction;
    if (result == Result::systemAction) SystemURLOpener::shared().open(url);
    return result;
}

SystemURLOpener& SystemURLOpener::shared() {
    static SystemURLOpener opener;
    return opener;
}

}  // namespace platform::ui
