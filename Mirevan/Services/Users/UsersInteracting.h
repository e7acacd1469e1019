#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

#include <optional>
#include <string>

namespace mirevan {

// The signed-in user as the screens see it: who it is, and signing out.
class UsersInteracting {
public:
    virtual ~UsersInteracting() = default;

    // None when nobody is signed in (an empty id counts as none).
    virtual std::optional<std::string> userId() const = 0;
    // The current user id, then each change, repeats dropped, on the main thread.
    virtual platform::AnyPublisher<std::optional<std::string>, platform::Never> userIdPublisher() const = 0;
    virtual void logout() = 0;
};

}  // namespace mirevan
