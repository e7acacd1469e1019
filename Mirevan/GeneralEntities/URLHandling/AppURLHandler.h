#pragma once

#include <Core/URL.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Never.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mirevan {

// Turns the URLs the app is opened with into app events. It knows one route: host "login" with a
// "single_use_token" query item, the one-time sign-in link. It keeps the latest event, so a link
// that launched the app reaches the root coordinator however late that subscribes.
class AppURLHandler {
public:
    struct OnetimeToken {
        std::string token;
        bool operator==(const OnetimeToken&) const = default;
    };
    using Event = std::variant<OnetimeToken>;

    static const std::shared_ptr<AppURLHandler>& shared();
    AppURLHandler() = default;

    void handle(const platform::URL& url);

    // The latest event (none until one came), then every new one.
    platform::AnyPublisher<std::optional<Event>, platform::Never> events() const {
        return platform::AnyPublisher<std::optional<Event>, platform::Never>(events_);
    }

private:
    platform::CurrentValueSubject<std::optional<Event>, platform::Never> events_{std::nullopt};
};

}  // namespace mirevan
