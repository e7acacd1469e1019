#pragma once

#include <Utilities/PublisherOperators.h>
#include <Utilities/SideEffectPublisher.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/FlatMapOperators.h>
#include <Reactive/Future.h>
#include <Reactive/MapOperators.h>
#include <Runtime/AsyncStream.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace mirevan {
namespace async_bridge_detail {

template <class T>
platform::Task<void> runAndSend(std::function<platform::Task<T>()> operation,
                                typename Publishers::SideEffect<T, AnyError>::Observer observer) {
    std::exception_ptr failure;
    try {
        T value = co_await operation();
        if (!platform::isCancelled()) {
            observer.sendNext(std::move(value));
            observer.sendCompleted();
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    observer.sendError(failure);
}

template <class T>
platform::Task<void> runAndSendNonFailing(
    std::function<platform::Task<T>()> operation,
    typename Publishers::SideEffect<T, platform::Never>::Observer observer) {
    T value = co_await operation();
    if (platform::isCancelled()) co_return;
    observer.sendNext(std::move(value));
    observer.sendCompleted();
}

template <class Stream, class T>
platform::Task<void> iterate(std::shared_ptr<Stream> stream,
                             typename Publishers::SideEffect<T, AnyError>::Observer observer) {
    std::exception_ptr failure;
    try {
        while (auto element = co_await stream->next()) observer.sendNext(std::move(*element));
        observer.sendCompleted();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    observer.sendError(failure);
}

template <class T, class E, class Body>
platform::AnyPublisher<T, E> startingTask(Body body) {
    using Effect = Publishers::SideEffect<T, E>;
    return Effect::erasedPublisher(
        [body](typename Effect::Observer observer, std::shared_ptr<typename Effect::Lifetime> lifetime) {
            auto task = std::make_shared<platform::Task<void>>(body(std::move(observer)));
            task->start();
            lifetime->setOnCancel([task] { task->cancel(); });
        });
}

template <class U>
platform::Task<void> fulfil(std::function<platform::Task<U>()> transform,
                            typename platform::Future<U, AnyError>::Promise promise) {
    std::exception_ptr failure;
    try {
        promise(platform::Result<U, AnyError>::success(co_await transform()));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    promise(platform::Result<U, AnyError>::failure(failure));
}

template <class U, class E>
platform::Task<void> fulfilNonThrowing(std::function<platform::Task<U>()> transform,
                                       typename platform::Future<U, E>::Promise promise) {
    promise(platform::Result<U, E>::success(co_await transform()));
}

}  // namespace async_bridge_detail

// A publisher that runs `operation` in a task of its own for each subscription, when the
// subscriber first asks for values, and sends its value and the finish, or its error. Cancelling
// the subscription cancels the task; a value that arrives after that is not sent, an error is.
// Events arrive on the task's thread.
template <class T>
platform::AnyPublisher<T, AnyError> futureAsync(std::function<platform::Task<T>()> operation) {
    return async_bridge_detail::startingTask<T, AnyError>([operation](auto observer) {
        return async_bridge_detail::runAndSend<T>(operation, std::move(observer));
    });
}

// The same for an operation that cannot fail.
template <class T>
platform::AnyPublisher<T, platform::Never> futureAsyncNonFailing(
    std::function<platform::Task<T>()> operation) {
    return async_bridge_detail::startingTask<T, platform::Never>([operation](auto observer) {
        return async_bridge_detail::runAndSendNonFailing<T>(operation, std::move(observer));
    });
}

// The elements of an asynchronous stream, then the finish, or its error. The stream has one
// consumer: the subscriptions share it.
template <class Stream>
auto asyncSequencePublisher(Stream stream) {
    using T = typename std::decay_t<decltype(*std::declval<Stream&>().next().await_resume())>;
    auto shared = std::make_shared<Stream>(std::move(stream));
    return async_bridge_detail::startingTask<T, AnyError>([shared](auto observer) {
        return async_bridge_detail::iterate<Stream, T>(shared, std::move(observer));
    });
}

// Maps each value through an asynchronous transform, started at once in a task of its own, and
// delivers only the result for the latest value: an earlier result that comes late is dropped
// (its task still runs to its end). A transform's error ends the stream.
template <class Transform>
auto asyncMapLatest(Transform transform) {
    return platform::makePipeOperator([transform](auto upstream) {
        using T = typename decltype(upstream)::Output;
        using U = typename std::invoke_result_t<Transform&, T>::Value;
        auto erased = std::move(upstream) | eraseError();
        return platform::eraseToAnyPublisher(
            std::move(erased) | platform::map([transform](T value) {
                std::function<platform::Task<U>()> run = [transform, value] { return transform(value); };
                return platform::eraseToAnyPublisher(platform::Future<U, AnyError>(
                    [run](typename platform::Future<U, AnyError>::Promise promise) {
                        async_bridge_detail::fulfil<U>(run, std::move(promise)).detach();
                    }));
            }) |
            platform::switchToLatest());
    });
}

// The same for a transform that cannot throw: the result keeps the upstream's failure type, so a
// stream that cannot fail stays one that cannot fail.
template <class Transform>
auto asyncMapLatestNonThrowing(Transform transform) {
    return platform::makePipeOperator([transform](auto upstream) {
        using T = typename decltype(upstream)::Output;
        using E = typename decltype(upstream)::Failure;
        using U = typename std::invoke_result_t<Transform&, T>::Value;
        return platform::eraseToAnyPublisher(
            std::move(upstream) | platform::map([transform](T value) {
                std::function<platform::Task<U>()> run = [transform, value] { return transform(value); };
                return platform::eraseToAnyPublisher(
                    platform::Future<U, E>([run](typename platform::Future<U, E>::Promise promise) {
                        async_bridge_detail::fulfilNonThrowing<U, E>(run, std::move(promise)).detach();
                    }));
            }) |
            platform::switchToLatest());
    });
}

}  // namespace mirevan
