#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include <Reactive/MutableProperty.h>

namespace platform {

// A read-only property: a value with producer() (current value, then changes) and signal()
// (changes only). Made from a mutable property (sharing it), from a constant, or from an initial
// value followed by a producer or signal that it follows for as long as it lives.
template <class V>
class Property {
public:
    using Value = V;

    explicit Property(V constant)
        : storage_(std::make_shared<detail::PropertyStorage<V>>(std::move(constant))) {}
    Property(MutableProperty<V> property) : storage_(std::move(property.storage_)) {}  // NOLINT: a view of it
    Property(V initial, SignalProducer<V, Never> then) : Property(std::move(initial)) {
        follow(std::move(then));
    }
    Property(V initial, Signal<V, Never> then) : Property(std::move(initial)) {
        follow(SignalProducer<V, Never>(then));
    }

    V value() const { return storage_->value(); }
    SignalProducer<V, Never> producer() const { return storage_->producer(); }
    Signal<V, Never> signal() const { return storage_->signal(); }

    // A property of transform(value); it keeps this property alive.
    template <class F>
    auto map(F transform) const {
        using U = std::decay_t<std::invoke_result_t<F&, V>>;
        Property<U> mapped(transform(value()));
        mapped.follow(signal().map(transform), storage_);
        return mapped;
    }

private:
    template <class>
    friend class Property;

    template <class P>
    void follow(P source, std::shared_ptr<void> retained = nullptr) {
        std::weak_ptr<detail::PropertyStorage<V>> weak = storage_;
        DisposablePtr run;
        if constexpr (std::is_same_v<P, SignalProducer<V, Never>>) {
            run = source.startWithValues([weak](V value) {
                if (auto storage = weak.lock()) storage->set(std::move(value));
            });
        } else {
            run = source.observeValues([weak](V value) {
                if (auto storage = weak.lock()) storage->set(std::move(value));
            });
        }
        storage_->attach(std::move(run), std::move(retained));
    }

    std::shared_ptr<detail::PropertyStorage<V>> storage_;
};

}  // namespace platform
