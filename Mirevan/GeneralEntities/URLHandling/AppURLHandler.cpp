#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>

#include <Core/URLComponents.h>

namespace mirevan {

const std::shared_ptr<AppURLHandler>& AppURLHandler::shared() {
    static const auto* instance = new std::shared_ptr<AppURLHandler>(std::make_shared<AppURLHandler>());
    return *instance;
}

void AppURLHandler::handle(const platform::URL& url) {
    const platform::URLComponents components(url);
    if (components.host() != "login") return;
    const auto items = components.queryItems();
    if (!items) return;
    for (const auto& item : *items) {
        if (item.name != "single_use_token") continue;
        // The first item of the name decides, even one without a value.
        if (item.value) events_.send(Event(OnetimeToken{*item.value}));
        return;
    }
}

}  // namespace mirevan
