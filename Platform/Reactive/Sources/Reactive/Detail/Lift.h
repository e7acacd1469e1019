#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include <Reactive/AnyPublisher.h>

namespace platform::detail {

// A publisher that, for each subscriber, puts a new operator node between it and the upstream.
template <class Out, class OutE, class P, class MakeNode>
AnyPublisher<Out, OutE> lift(P upstream, MakeNode makeNode) {
    return AnyPublisher<Out, OutE>([upstream = std::move(upstream),
                                    makeNode = std::move(makeNode)](SubscriberPtr<Out, OutE> subscriber) {
        upstream.subscribe(makeNode(std::move(subscriber)));
    });
}

// The general error form of any failure value.
template <class E>
std::exception_ptr toExceptionPtr(const E& error) {
    if constexpr (std::is_same_v<E, std::exception_ptr>) {
        return error;
    } else {
        return std::make_exception_ptr(error);
    }
}

}  // namespace platform::detail
