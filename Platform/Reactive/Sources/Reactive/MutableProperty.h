#pragma once

#include <memory>
#include <utility>

#include <Reactive/Detail/PropertyStorage.h>

namespace platform {

// A value that can be read, set from any thread and observed: producer() sends the current value
// and then every change; signal() sends changes only. Copies are handles to the same property;
// when the last goes, the change signal completes.
template <class V>
class MutableProperty {
public:
    using Value = V;

    explicit MutableProperty(V initial)
        : storage_(std::make_shared<detail::PropertyStorage<V>>(std::move(initial))) {}

    V value() const { return storage_->value(); }
    void setValue(V value) const { storage_->set(std::move(value)); }
    // Changes the value in place, atomically, and sends the result; answers what `action` answers.
    template <class F>
    auto modify(F&& action) const {
        return storage_->modify(std::forward<F>(action));
    }

    SignalProducer<V, Never> producer() const { return storage_->producer(); }
    Signal<V, Never> signal() const { return storage_->signal(); }

private:
    template <class>
    friend class Property;
    std::shared_ptr<detail::PropertyStorage<V>> storage_;
};

}  // namespace platform
