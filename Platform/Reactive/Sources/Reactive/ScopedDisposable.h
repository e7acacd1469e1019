#pragma once

#include <utility>

#include <Reactive/Disposable.h>

namespace platform {

// Owns a disposable and disposes it when it goes out of scope. Move-only.
class [[nodiscard]] ScopedDisposable {
public:
    ScopedDisposable() = default;
    explicit ScopedDisposable(DisposablePtr inner) : inner_(std::move(inner)) {}
    ScopedDisposable(ScopedDisposable&& other) noexcept : inner_(std::exchange(other.inner_, nullptr)) {}
    ScopedDisposable& operator=(ScopedDisposable&& other) noexcept {
        if (this != &other) {
            dispose();
            inner_ = std::exchange(other.inner_, nullptr);
        }
        return *this;
    }
    ~ScopedDisposable() { dispose(); }

    void dispose() {
        if (auto inner = std::exchange(inner_, nullptr)) inner->dispose();
    }
    bool isDisposed() const { return !inner_ || inner_->isDisposed(); }
    const DisposablePtr& inner() const { return inner_; }

private:
    DisposablePtr inner_;
};

}  // namespace platform
