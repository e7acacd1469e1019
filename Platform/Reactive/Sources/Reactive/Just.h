#pragma once

#include <Reactive/Detail/SequenceSubscription.h>
#include <Reactive/Never.h>

namespace platform {

// Sends one value, when asked, then finishes.
template <class T>
class Just {
public:
    using Output = T;
    using Failure = Never;

    explicit Just(T value) : value_(std::move(value)) {}
    void subscribe(SubscriberPtr<T, Never> subscriber) const {
        detail::deliverSequence<T, Never>(std::move(subscriber), {value_}, Completion<Never>::finished());
    }

private:
    T value_;
};

}  // namespace platform
