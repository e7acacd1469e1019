#include <Core/NotificationCenter.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct NotificationObservation::Registry {
    struct Entry {
        std::uint64_t id;
        std::string name;
        const void* object;
        std::function<void(const Notification&)> block;
        std::atomic<bool> active{true};
    };

    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<std::shared_ptr<Entry>> entries;

    void remove(std::uint64_t id) {
        std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->active = false;
                entries.erase(it);
                return;
            }
        }
    }
};

NotificationObservation::NotificationObservation(NotificationObservation&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

NotificationObservation& NotificationObservation::operator=(NotificationObservation&& other) noexcept {
    if (this != &other) {
        cancel();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void NotificationObservation::cancel() {
    if (auto registry = registry_.lock(); registry && id_ != 0) registry->remove(id_);
    registry_.reset();
    id_ = 0;
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<NotificationObservation::Registry>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationObservation NotificationCenter::addObserver(std::string name, const void* object,
                                                        std::function<void(const Notification&)> block) {
    auto entry = std::make_shared<NotificationObservation::Registry::Entry>();
    entry->name = std::move(name);
    entry->object = object;
    entry->block = std::move(block);
    std::lock_guard lock(registry_->mutex);
    entry->id = registry_->nextId++;
    registry_->entries.push_back(entry);
    return NotificationObservation(registry_, entry->id);
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<NotificationObservation::Registry::Entry>> matching;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& entry : registry_->entries) {
            if (!entry->name.empty() && entry->name != notification.name) continue;
            if (entry->object && entry->object != notification.object) continue;
            matching.push_back(entry);
        }
    }
    for (const auto& entry : matching)
        if (entry->active) entry->block(notification);
}

void NotificationCenter::post(std::string name, const void* object,
                              std::map<std::string, std::any> userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

}  // namespace platform
