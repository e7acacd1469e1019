#include <ObjectStore/NotificationToken.h>

#include <ObjectStore/Detail/DatabaseImpl.h>

namespace platform::db {

NotificationToken::NotificationToken(std::shared_ptr<detail::Registration> registration)
    : registration_(std::move(registration)) {}

NotificationToken& NotificationToken::operator=(NotificationToken&& other) noexcept {
    if (this != &other) {
        invalidate();
        registration_ = std::move(other.registration_);
    }
    return *this;
}

NotificationToken::~NotificationToken() {
    invalidate();
}

void NotificationToken::invalidate() {
    if (auto registration = std::move(registration_)) registration->cancel();
}

bool NotificationToken::isValid() const {
    return registration_ && registration_->active;
}

}  // namespace platform::db
