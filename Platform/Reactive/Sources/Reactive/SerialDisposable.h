#pragma once

#include <memory>
#include <mutex>

#include <Reactive/Disposable.h>

namespace platform {

// Holds one disposable at a time: setting a new one disposes the one before; once disposed, a new
// one is disposed at once.
class SerialDisposable final : public Disposable {
public:
    static std::shared_ptr<SerialDisposable> make() { return std::make_shared<SerialDisposable>(); }

    void setInner(DisposablePtr inner) {
        DisposablePtr previous;
        bool disposed;
        {
            std::lock_guard lock(mutex_);
            disposed = disposed_;
            if (!disposed) {
                previous = std::move(inner_);
                inner_ = inner;
            }
        }
        if (previous) previous->dispose();
        if (disposed && inner) inner->dispose();
    }
    void dispose() override {
        DisposablePtr inner;
        {
            std::lock_guard lock(mutex_);
            if (disposed_) return;
            disposed_ = true;
            inner = std::move(inner_);
        }
        if (inner) inner->dispose();
    }
    bool isDisposed() const override {
        std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    mutable std::mutex mutex_;
    DisposablePtr inner_;
    bool disposed_ = false;
};

}  // namespace platform
