#pragma once

#include <Core/URL.h>
#include <UI/Modifiers.h>

#include <functional>

namespace mirevan {

// Opens an address inside the application (the in-app browser). Whoever installs it decides what
// happens; the default does nothing.
struct OpenURLEmbeddedAction {
    std::function<void(const platform::URL&)> handler;
    void operator()(const platform::URL& url) const {
        if (handler) handler(url);
    }
};

// Installed with `platform::ui::environment<OpenURLEmbeddedActionKey>(action)`.
struct OpenURLEmbeddedActionKey {
    using Value = OpenURLEmbeddedAction;
    static Value defaultValue() { return {}; }
};

// Every address opened below (a tapped link) goes to the embedded action found here and counts as
// handled, so the system never opens it, also when no embedded action is installed.
platform::ui::Modifier openURLsEmbedded();

}  // namespace mirevan
