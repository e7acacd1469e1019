#pragma once

#include <vector>

#include <Reactive/Detail/SequenceSubscription.h>
#include <Reactive/Never.h>

namespace platform {

// Sends the values of a list as they are asked for, then finishes.
template <class T, class E = Never>
class SequencePublisher {
public:
    using Output = T;
    using Failure = E;

    explicit SequencePublisher(std::vector<T> values) : values_(std::move(values)) {}
    void subscribe(SubscriberPtr<T, E> subscriber) const {
        detail::deliverSequence<T, E>(std::move(subscriber), values_, Completion<E>::finished());
    }

private:
    std::vector<T> values_;
};

template <class T>
SequencePublisher<T> publisherOf(std::vector<T> values) {
    return SequencePublisher<T>(std::move(values));
}

}  // namespace platform
