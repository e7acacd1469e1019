#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include <Reactive/Disposable.h>

namespace platform {

// Disposes everything added to it, in the order added, when it is disposed. What is added after
// that is disposed at once. add() answers a handle that takes the item out again without disposing it.
class CompositeDisposable final : public Disposable,
                                  public std::enable_shared_from_this<CompositeDisposable> {
public:
    static std::shared_ptr<CompositeDisposable> make() { return std::make_shared<CompositeDisposable>(); }

    DisposablePtr add(DisposablePtr disposable) {
        if (!disposable) return AnyDisposable::make();
        std::uint64_t id;
        {
            std::lock_guard lock(mutex_);
            if (!disposed_) {
                id = ++lastId_;
                items_.emplace(id, disposable);
            } else {
                id = 0;
            }
        }
        if (id == 0) {
            disposable->dispose();
            return AnyDisposable::make();
        }
        std::weak_ptr<CompositeDisposable> weak = weak_from_this();
        return AnyDisposable::make([weak, id] {
            if (auto self = weak.lock()) self->remove(id);
        });
    }
    DisposablePtr add(std::function<void()> action) { return add(AnyDisposable::make(std::move(action))); }
    CompositeDisposable& operator+=(DisposablePtr disposable) {
        (void)add(std::move(disposable));
        return *this;
    }
    CompositeDisposable& operator+=(std::function<void()> action) {
        (void)add(std::move(action));
        return *this;
    }

    void dispose() override {
        std::map<std::uint64_t, DisposablePtr> items;
        {
            std::lock_guard lock(mutex_);
            if (disposed_) return;
            disposed_ = true;
            items.swap(items_);
        }
        for (auto& [_, item] : items) item->dispose();
    }
    bool isDisposed() const override {
        std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    void remove(std::uint64_t id) {
        DisposablePtr removed;
        std::lock_guard lock(mutex_);
        if (auto it = items_.find(id); it != items_.end()) {
            removed = std::move(it->second);
            items_.erase(it);
        }
    }

    mutable std::mutex mutex_;
    std::map<std::uint64_t, DisposablePtr> items_;
    std::uint64_t lastId_ = 0;
    bool disposed_ = false;
};

}  // namespace platform
