#pragma once

// The shared publisher operators of the app, composed of the platform's own. Apply them with `|`:
// `loadState() | ignoreErrors() | onNext(show)`. Each returns a type-erased publisher unless noted.

#include <Utilities/SideEffectPublisher.h>

#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/CombiningOperators.h>
#include <Reactive/Deferred.h>
#include <Reactive/Empty.h>
#include <Reactive/ErrorOperators.h>
#include <Reactive/Fail.h>
#include <Reactive/FlatMapOperators.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/Future.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Never.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace mirevan {

// The general error type of asynchronous code.
using AnyError = std::exception_ptr;

namespace operators_detail {

template <class T, class E>
platform::AnyPublisher<T, E> just(T value) {
    if constexpr (std::is_same_v<E, platform::Never>) {
        return platform::AnyPublisher<T, E>(platform::Just<T>(std::move(value)));
    } else {
        return platform::AnyPublisher<T, E>(platform::Just<T>(std::move(value)) |
                                            platform::setFailureType<E>());
    }
}

template <class T>
struct OptionalTraits : std::false_type {};
template <class W>
struct OptionalTraits<std::optional<W>> : std::true_type {
    using Wrapped = W;
};

}  // namespace operators_detail

template <class T>
concept OptionalValue = operators_detail::OptionalTraits<T>::value;

// Drops the failure: downstream sees the values sent before it, then a normal finish.
inline auto ignoreErrors() {
    return platform::makePipeOperator([](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        return platform::eraseToAnyPublisher(std::move(upstream) |
                                             platform::catchError([](const typename P::Failure&) {
                                                 return platform::Empty<T, platform::Never>{};
                                             }));
    });
}

// The same failures, typed as the general error.
inline auto eraseError() {
    return platform::makePipeOperator([](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        if constexpr (std::is_same_v<E, AnyError>) {
            return platform::eraseToAnyPublisher(std::move(upstream));
        } else if constexpr (std::is_same_v<E, platform::Never>) {
            return platform::AnyPublisher<T, AnyError>(std::move(upstream) |
                                                       platform::setFailureType<AnyError>());
        } else {
            return platform::AnyPublisher<T, AnyError>(
                std::move(upstream) |
                platform::mapError([](const E& error) { return std::make_exception_ptr(error); }));
        }
    });
}

// Drops empty values and unwraps the others.
inline auto skipNil() {
    return platform::makePipeOperator([](auto upstream) {
        using T = typename decltype(upstream)::Output;
        static_assert(OptionalValue<T>, "skipNil applies to publishers of optional values");
        return platform::eraseToAnyPublisher(std::move(upstream) |
                                             platform::compactMap([](T value) { return value; }));
    });
}

// Unwraps each value; the first empty value ends the stream with `error` and cancels the upstream.
template <class E>
auto unwrap(E error) {
    return platform::makePipeOperator([error = std::move(error)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        static_assert(OptionalValue<T>, "unwrap applies to publishers of optional values");
        static_assert(std::is_same_v<typename P::Failure, E>,
                      "the error must be of the publisher's failure type");
        using W = typename operators_detail::OptionalTraits<T>::Wrapped;
        return platform::eraseToAnyPublisher(
            std::move(upstream) | platform::flatMap([error](T value) -> platform::AnyPublisher<W, E> {
                if (value) return operators_detail::just<W, E>(std::move(*value));
                return platform::AnyPublisher<W, E>(platform::Fail<W, E>(error));
            }));
    });
}

// Pairs each value with `object` while it exists; values are dropped once it is gone.
template <class Object>
auto withUnretained(const std::shared_ptr<Object>& object) {
    return platform::makePipeOperator([weak = std::weak_ptr<Object>(object)](auto upstream) {
        using T = typename decltype(upstream)::Output;
        return platform::eraseToAnyPublisher(
            std::move(upstream) |
            platform::compactMap([weak](T value) -> std::optional<std::pair<std::shared_ptr<Object>, T>> {
                auto strong = weak.lock();
                if (!strong) return std::nullopt;
                return std::pair<std::shared_ptr<Object>, T>(std::move(strong), std::move(value));
            }));
    });
}

template <class T>
struct WithPrevious {
    T previous;
    T current;
    friend bool operator==(const WithPrevious&, const WithPrevious&) = default;
};

template <class T>
struct WithOptionalPrevious {
    std::optional<T> previous;
    T current;
    friend bool operator==(const WithOptionalPrevious&, const WithOptionalPrevious&) = default;
};

// Pairs each value with the one before it; the first with `initial`.
template <class T>
auto withPrevious(T initial) {
    return platform::makePipeOperator([initial = std::move(initial)](auto upstream) {
        static_assert(std::is_same_v<typename decltype(upstream)::Output, T>);
        return platform::eraseToAnyPublisher(
            std::move(upstream) |
            platform::scan(WithPrevious<T>{initial, initial}, [](WithPrevious<T> last, T value) {
                return WithPrevious<T>{std::move(last.current), std::move(value)};
            }));
    });
}

// Pairs each value with the one before it; the first has none.
inline auto withPrevious() {
    return platform::makePipeOperator([](auto upstream) {
        using T = typename decltype(upstream)::Output;
        using Pair = WithOptionalPrevious<T>;
        return platform::eraseToAnyPublisher(
            std::move(upstream) |
            platform::scan(std::optional<Pair>(),
                           [](std::optional<Pair> last, T value) {
                               return std::optional<Pair>(
                                   Pair{last ? std::optional<T>(std::move(last->current)) : std::nullopt,
                                        std::move(value)});
                           }) |
            platform::map([](std::optional<Pair> pair) { return std::move(*pair); }));
    });
}

// Calls `handler` with the failure before it passes on; not on a finish or a cancel.
template <class Handler>
auto onError(Handler handler) {
    return platform::makePipeOperator([handler = std::move(handler)](auto upstream) {
        using P = decltype(upstream);
        platform::EventHooks<typename P::Output, typename P::Failure> hooks;
        hooks.receiveCompletion = [handler](const platform::Completion<typename P::Failure>& completion) {
            if (completion.isFailure()) handler(completion.error());
        };
        return platform::eraseToAnyPublisher(std::move(upstream) | platform::handleEvents(std::move(hooks)));
    });
}

// Calls `handler` at a normal finish before it passes on; not on a failure or a cancel.
template <class Handler>
auto onFinished(Handler handler) {
    return platform::makePipeOperator([handler = std::move(handler)](auto upstream) {
        using P = decltype(upstream);
        platform::EventHooks<typename P::Output, typename P::Failure> hooks;
        hooks.receiveCompletion = [handler](const platform::Completion<typename P::Failure>& completion) {
            if (completion.isFinished()) handler();
        };
        return platform::eraseToAnyPublisher(std::move(upstream) | platform::handleEvents(std::move(hooks)));
    });
}

// Calls `handler` with each value before it passes on.
template <class Handler>
auto onNext(Handler handler) {
    return platform::makePipeOperator([handler = std::move(handler)](auto upstream) {
        using P = decltype(upstream);
        platform::EventHooks<typename P::Output, typename P::Failure> hooks;
        hooks.receiveOutput = [handler](const typename P::Output& value) { handler(value); };
        return platform::eraseToAnyPublisher(std::move(upstream) | platform::handleEvents(std::move(hooks)));
    });
}

// Holds back the values for which `when` holds by `seconds` on `scheduler`; a newer value drops a
// value still held back. Others pass at once.
template <class Predicate>
auto delayFor(double seconds, platform::SchedulerPtr scheduler, Predicate when) {
    return platform::makePipeOperator([=](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return std::move(upstream) | platform::map([=](T value) -> platform::AnyPublisher<T, E> {
                   const bool held = when(value);
                   auto single = operators_detail::just<T, E>(std::move(value));
                   if (!held) return single;
                   return platform::AnyPublisher<T, E>(std::move(single) |
                                                       platform::delay(seconds, scheduler));
               }) |
               platform::switchToLatest();
    });
}

// Re-types a publisher that sends no values.
template <class U>
auto setOutputType() {
    return platform::makePipeOperator([](auto upstream) {
        static_assert(std::is_same_v<typename decltype(upstream)::Output, platform::Never>,
                      "setOutputType applies to publishers that send no values");
        return platform::eraseToAnyPublisher(std::move(upstream) |
                                             platform::map([](platform::Never) -> U { std::terminate(); }));
    });
}

// After the upstream (which sends no values) finishes, follows `next`; its failure ends the result.
template <platform::Publisher Next>
auto then(Next next) {
    return platform::makePipeOperator([next = std::move(next)](auto upstream) {
        using P = decltype(upstream);
        using E = typename P::Failure;
        using T = typename Next::Output;
        static_assert(std::is_same_v<typename P::Output, platform::Never>,
                      "then follows publishers that send no values");
        static_assert(std::is_same_v<typename Next::Failure, E>,
                      "both publishers must share the failure type");
        using Effect = Publishers::SideEffect<T, E>;
        return Effect::erasedPublisher([upstream = std::move(upstream), next](
                                           typename Effect::Observer observer,
                                           std::shared_ptr<typename Effect::Lifetime> lifetime) {
            auto first = std::make_shared<platform::AnyCancellable>();
            auto second = std::make_shared<platform::AnyCancellable>();
            lifetime->setOnCancel([first, second] {
                first->cancel();
                second->cancel();
            });
            *first = upstream |
                     platform::sink([](platform::Never) {},
                                    [observer, next, second](platform::Completion<E> completion) {
                                        if (completion.isFailure()) {
                                            if constexpr (!std::is_same_v<E, platform::Never>)
                                                observer.sendError(completion.error());
                                            return;
                                        }
                                        *second =
                                            next |
                                            platform::sink(
                                                [observer](T value) { observer.sendNext(std::move(value)); },
                                                [observer](platform::Completion<E> end) {
                                                    if constexpr (!std::is_same_v<E, platform::Never>) {
                                                        if (end.isFailure())
                                                            return observer.sendError(end.error());
                                                    }
                                                    observer.sendCompleted();
                                                });
                                    });
        });
    });
}

// The latest values of all publishers, in list order, once each has sent one; an empty list sends
// one empty list and finishes.
template <class T, class E>
platform::AnyPublisher<std::vector<T>, E> combineLatestAll(
    std::vector<platform::AnyPublisher<T, E>> publishers) {
    return platform::combineLatest(std::move(publishers));
}

// combineLatest of five publishers, mapped by `transform`.
template <platform::Publisher P1, platform::Publisher P2, platform::Publisher P3, platform::Publisher P4,
          platform::Publisher P5, class Transform>
auto combineLatest5(P1 p1, P2 p2, P3 p3, P4 p4, P5 p5, Transform transform) {
    return platform::eraseToAnyPublisher(
        platform::combineLatest(
            platform::combineLatest(std::move(p1), std::move(p2), std::move(p3), std::move(p4)),
            std::move(p5)) |
        platform::map([transform = std::move(transform)](auto values) {
            auto& [firstFour, fifth] = values;
            auto& [a, b, c, d] = firstFour;
            return transform(a, b, c, d, fifth);
        }));
}

// Subscribes to a publisher that sends no values and cannot fail; lasts while the cancellable lives.
inline auto sinkIgnoringValues() {
    return platform::makePipeOperator(
        [](auto upstream) { return std::move(upstream) | platform::sink([](const auto&) {}); });
}

inline auto logicalNot() {
    return platform::makePipeOperator([](auto upstream) {
        return platform::eraseToAnyPublisher(std::move(upstream) |
                                             platform::map([](bool value) { return !value; }));
    });
}

// Both latest values, once each side has sent one, then on every new value of either.
template <platform::Publisher Other>
auto logicalAnd(Other other) {
    return platform::makePipeOperator([other = std::move(other)](auto upstream) {
        return platform::eraseToAnyPublisher(
            platform::combineLatest(std::move(upstream), other) |
            platform::map([](std::tuple<bool, bool> v) { return std::get<0>(v) && std::get<1>(v); }));
    });
}

template <platform::Publisher Other>
auto logicalOr(Other other) {
    return platform::makePipeOperator([other = std::move(other)](auto upstream) {
        return platform::eraseToAnyPublisher(
            platform::combineLatest(std::move(upstream), other) |
            platform::map([](std::tuple<bool, bool> v) { return std::get<0>(v) || std::get<1>(v); }));
    });
}

// A future made anew for each subscriber, when it subscribes.
template <class T, class E, class Fulfil>
auto deferredFuture(Fulfil fulfil) {
    return platform::Deferred([fulfil = std::move(fulfil)] { return platform::Future<T, E>(fulfil); });
}

// The value `make()` returns at each subscription, then the finish.
template <class Make>
auto deferredJust(Make make) {
    return platform::Deferred([make = std::move(make)] { return platform::Just(make()); });
}

template <class Subject, class E>
void sendError(const Subject& subject, E error) {
    subject.send(platform::Completion<E>::failure(std::move(error)));
}

template <class Subject>
void sendCompleted(const Subject& subject) {
    subject.send(platform::Completion<typename Subject::Failure>::finished());
}

}  // namespace mirevan
