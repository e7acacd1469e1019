#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include <Reactive/Subscriber.h>

namespace platform {

// A publisher names its Output and Failure types and attaches subscribers. Subscribing starts
// nothing by itself: work begins when the subscriber requests values.
template <class P>
concept Publisher = requires(const P& publisher,
                             SubscriberPtr<typename P::Output, typename P::Failure> subscriber) {
    typename P::Output;
    typename P::Failure;
    publisher.subscribe(subscriber);
};

// Operators are applied with `|`: `subject | map(f) | filter(g) | sink(h)`. Every operator function
// returns a PipeOperator that turns the publisher on its left into a new publisher (or, for sink and
// assign, into the cancellable of a subscription).
template <class Fn>
struct PipeOperator {
    Fn apply;
};

template <class Fn>
PipeOperator<std::decay_t<Fn>> makePipeOperator(Fn&& fn) {
    return {std::forward<Fn>(fn)};
}

template <Publisher P, class Fn>
auto operator|(P publisher, PipeOperator<Fn> op) {
    return std::move(op.apply)(std::move(publisher));
}

}  // namespace platform
