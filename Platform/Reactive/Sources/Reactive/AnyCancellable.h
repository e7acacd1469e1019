#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <Reactive/Cancellable.h>

namespace platform {

// Owns a subscription (or any cancel action) and cancels it when destroyed or reset. Move-only; a
// cancel runs at most once.
class [[nodiscard]] AnyCancellable : public Cancellable {
public:
    AnyCancellable() = default;
    explicit AnyCancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    explicit AnyCancellable(std::shared_ptr<Cancellable> cancellable)
        : cancel_(cancellable ? std::function<void()>([c = std::move(cancellable)] { c->cancel(); })
                              : nullptr) {}
    AnyCancellable(AnyCancellable&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    AnyCancellable& operator=(AnyCancellable&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    AnyCancellable(const AnyCancellable&) = delete;
    AnyCancellable& operator=(const AnyCancellable&) = delete;
    ~AnyCancellable() override { cancel(); }

    void cancel() override {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    // True until cancelled (or when it never held anything).
    bool isActive() const { return static_cast<bool>(cancel_); }

    template <class Container>
    void store(Container& container) && {
        container.insert(std::move(*this));
    }

private:
    std::function<void()> cancel_;
};

}  // namespace platform
