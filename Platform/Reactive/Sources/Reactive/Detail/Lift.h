#pragma once

#include <exception>
#include <functional>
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

// lift for an operator whose node is `Node`, made for each subscriber from a copy of `args`. Operators
// pass their closures here as std::function and their upstream as an AnyPublisher, so the nodes, the
// subscribe functions and their machinery are instantiated once per value type, not once per lambda
// and publisher type at every call site.
template <class Node, class Out, class OutE, class In, class InE, class... Args>
AnyPublisher<Out, OutE> liftNode(AnyPublisher<In, InE> upstream, Args... args) {
    return lift<Out, OutE>(std::move(upstream), [args...](SubscriberPtr<Out, OutE> subscriber) {
        return std::make_shared<Node>(std::move(subscriber), args...);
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
