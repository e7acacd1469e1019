#pragma once

#include <memory>

namespace platform::db {

namespace detail {
struct Registration;
}

// Keeps a change observation alive. Destroying or invalidating it ends the observation; after
// invalidate() returns no further call starts (one already running on its thread may finish).
class NotificationToken {
public:
    NotificationToken() = default;
    explicit NotificationToken(std::shared_ptr<detail::Registration> registration);
    NotificationToken(NotificationToken&&) noexcept = default;
    NotificationToken& operator=(NotificationToken&& other) noexcept;
    NotificationToken(const NotificationToken&) = delete;
    NotificationToken& operator=(const NotificationToken&) = delete;
    ~NotificationToken();

    void invalidate();
    bool isValid() const;

private:
    std::shared_ptr<detail::Registration> registration_;
};

}  // namespace platform::db
