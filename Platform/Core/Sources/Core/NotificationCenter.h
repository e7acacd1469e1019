#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

struct Notification {
    std::string name;
    // The sender, compared by address only.
    const void* object = nullptr;
    std::map<std::string, std::any> userInfo;
};

class NotificationCenter;

// Keeps an observer registered; destroying it (or cancel()) removes the observer.
class NotificationObservation {
public:
    NotificationObservation() = default;
    NotificationObservation(NotificationObservation&& other) noexcept;
    NotificationObservation& operator=(NotificationObservation&& other) noexcept;
    NotificationObservation(const NotificationObservation&) = delete;
    NotificationObservation& operator=(const NotificationObservation&) = delete;
    ~NotificationObservation() { cancel(); }

    void cancel();

private:
    friend class NotificationCenter;
    struct Registry;
    NotificationObservation(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

// Broadcasts named notifications to observers, synchronously on the posting thread.
class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null object observes every sender. An observer
    // removed while a notification is being delivered is not called again.
    [[nodiscard]] NotificationObservation addObserver(std::string name, const void* object,
                                                      std::function<void(const Notification&)> block);

    void post(const Notification& notification);
    void post(std::string name, const void* object = nullptr, std::map<std::string, std::any> userInfo = {});

private:
    std::shared_ptr<NotificationObservation::Registry> registry_;
};

}  // namespace platform
