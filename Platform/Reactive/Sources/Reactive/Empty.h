#pragma once

#include <Reactive/Detail/SequenceSubscription.h>
#include <Reactive/Never.h>

namespace platform {

// Finishes at once without values.
template <class T, class E = Never>
class Empty {
public:
    using Output = T;
    using Failure = E;

    void subscribe(SubscriberPtr<T, E> subscriber) const {
        detail::deliverSequence<T, E>(std::move(subscriber), {}, Completion<E>::finished());
    }
};

}  // namespace platform
