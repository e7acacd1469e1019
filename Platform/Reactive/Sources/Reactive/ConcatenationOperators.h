#pragma once

#include <utility>
#include <vector>

#include <Reactive/FlatMapOperators.h>
#include <Reactive/SequencePublisher.h>

// Publishers one after another: concatenate, prepend, append.

namespace platform {

// The values of `first`, then, once it has finished, those of `second`.
template <Publisher P, Publisher Q>
AnyPublisher<typename P::Output, typename P::Failure> concatenate(P first, Q second) {
    using T = typename P::Output;
    using E = typename P::Failure;
    std::vector<AnyPublisher<T, E>> parts{AnyPublisher<T, E>(std::move(first)),
                                          AnyPublisher<T, E>(std::move(second))};
    return SequencePublisher<AnyPublisher<T, E>, E>(std::move(parts)) |
           flatMap(1, [](AnyPublisher<T, E> p) { return p; });
}

// `publisher | prepend(a, b)`: sends a and b before the publisher's values.
template <class... Ts>
auto prepend(Ts... values) {
    return makePipeOperator([values...](auto upstream) {
        using T = typename decltype(upstream)::Output;
        using E = typename decltype(upstream)::Failure;
        return concatenate(SequencePublisher<T, E>({T(values)...}), std::move(upstream));
    });
}

// `publisher | append(a, b)`: sends a and b after the publisher has finished.
template <class... Ts>
auto append(Ts... values) {
    return makePipeOperator([values...](auto upstream) {
        using T = typename decltype(upstream)::Output;
        using E = typename decltype(upstream)::Failure;
        return concatenate(std::move(upstream), SequencePublisher<T, E>({T(values)...}));
    });
}

}  // namespace platform
