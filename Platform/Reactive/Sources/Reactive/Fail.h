#pragma once

#include <Reactive/Detail/SequenceSubscription.h>

namespace platform {

// Fails at once with the given error.
template <class T, class E>
class Fail {
public:
    using Output = T;
    using Failure = E;

    explicit Fail(E error) : error_(std::move(error)) {}
    void subscribe(SubscriberPtr<T, E> subscriber) const {
        detail::deliverSequence<T, E>(std::move(subscriber), {}, Completion<E>::failure(error_));
    }

private:
    E error_;
};

}  // namespace platform
