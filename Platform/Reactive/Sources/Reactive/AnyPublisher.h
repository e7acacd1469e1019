#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <Reactive/Never.h>
#include <Reactive/Publisher.h>

namespace platform {

// A publisher known only by its Output and Failure types. Copies share one subscribe function.
template <class T, class E = Never>
class AnyPublisher {
public:
    using Output = T;
    using Failure = E;
    using SubscribeFunction = std::function<void(SubscriberPtr<T, E>)>;

    explicit AnyPublisher(SubscribeFunction subscribe)
        : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

    template <Publisher P>
    requires(!std::same_as<std::decay_t<P>, AnyPublisher> && std::same_as<typename P::Output, T> &&
             std::same_as<typename P::Failure, E>) AnyPublisher(P publisher)
        : AnyPublisher(SubscribeFunction([publisher = std::move(publisher)](SubscriberPtr<T, E> subscriber) {
              publisher.subscribe(std::move(subscriber));
          })) {}

    void subscribe(SubscriberPtr<T, E> subscriber) const { (*subscribe_)(std::move(subscriber)); }

private:
    std::shared_ptr<const SubscribeFunction> subscribe_;
};

template <Publisher P>
AnyPublisher<typename P::Output, typename P::Failure> eraseToAnyPublisher(P publisher) {
    return AnyPublisher<typename P::Output, typename P::Failure>(std::move(publisher));
}

inline auto eraseToAnyPublisher() {
    return makePipeOperator([](auto upstream) { return eraseToAnyPublisher(std::move(upstream)); });
}

}  // namespace platform
