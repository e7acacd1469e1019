#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include <Reactive/AnyCancellable.h>

namespace platform {

// The cancellables an owner keeps for as long as it lives; destroying or clearing the set cancels
// them all. `std::move(c).store(set)` or `set.insert(std::move(c))`.
class CancellableSet {
public:
    CancellableSet() = default;
    CancellableSet(CancellableSet&&) = delete;
    ~CancellableSet() { removeAll(); }

    void insert(AnyCancellable cancellable) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(cancellable));
    }
    // Cancels and drops every cancellable.
    void removeAll() {
        std::vector<AnyCancellable> items;
        {
            std::lock_guard lock(mutex_);
            items.swap(items_);
        }
        // Destroyed here, outside the lock: cancelling may run code that touches this set.
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }
    bool empty() const { return size() == 0; }

private:
    mutable std::mutex mutex_;
    std::vector<AnyCancellable> items_;
};

}  // namespace platform
