#pragma once

#include <ObjectStore/NotificationToken.h>

namespace mirevan::Database {

// Holds an observation of the entity store; releasing or invalidating it ends the notifications.
// Used on the thread the observation was registered on.
class Token {
public:
    Token() = default;
    explicit Token(platform::db::NotificationToken token) : token_(std::move(token)) {}

    void invalidate() { token_.invalidate(); }
    bool isValid() const { return token_.isValid(); }

private:
    platform::db::NotificationToken token_;
};

}  // namespace mirevan::Database
