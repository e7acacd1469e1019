#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include <Reactive/SignalProducer.h>

namespace platform::detail {

// The value of a property and the signal of its changes. A change and its delivery happen under one
// (recursive) lock, so a producer that starts sees the current value and then every later change,
// none twice and none lost. When the storage goes, the change signal completes.
template <class V>
class PropertyStorage : public std::enable_shared_from_this<PropertyStorage<V>> {
public:
    explicit PropertyStorage(V initial) : value_(std::move(initial)) {
        auto [signal, input] = Signal<V, Never>::pipe();
        signal_ = std::make_unique<Signal<V, Never>>(signal);
        input_ = input;
    }
    ~PropertyStorage() {
        if (source_) source_->dispose();
        input_.sendCompleted();
    }

    V value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(V value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
        input_.send(value_);
    }
    template <class F>
    auto modify(F&& action) {
        std::lock_guard lock(mutex_);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, V&>>) {
            action(value_);
            input_.send(value_);
        } else {
            auto result = action(value_);
            input_.send(value_);
            return result;
        }
    }

    const Signal<V, Never>& signal() const { return *signal_; }

    // The current value, then every change; completes when the storage goes. The producer does not
    // keep the storage alive.
    SignalProducer<V, Never> producer() {
        std::weak_ptr<PropertyStorage> weak = this->shared_from_this();
        return SignalProducer<V, Never>([weak](Observer<V, Never> observer, Lifetime lifetime) {
            auto self = weak.lock();
            if (!self) {
                observer.sendCompleted();
                return;
            }
            std::lock_guard lock(self->mutex_);
            observer.send(self->value_);
            lifetime += self->signal_->observe(observer);
        });
    }

    // Keeps `source` running, and `retained` alive, for as long as the storage lives.
    void attach(DisposablePtr source, std::shared_ptr<void> retained = nullptr) {
        source_ = std::move(source);
        retained_ = std::move(retained);
    }

private:
    mutable std::recursive_mutex mutex_;
    V value_;
    std::unique_ptr<Signal<V, Never>> signal_;
    Observer<V, Never> input_;
    DisposablePtr source_;
    std::shared_ptr<void> retained_;
};

}  // namespace platform::detail
