#pragma once

#include <Utilities/PublisherOperators.h>

#include <Reactive/AnyCancellable.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/Never.h>
#include <Reactive/Publisher.h>
#include <Reactive/Sink.h>
#include <Runtime/Continuation.h>
#include <Runtime/Error.h>
#include <Runtime/Task.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace mirevan {

// A publisher finished without sending the value that was awaited.
class NoValueError : public platform::Error {
public:
    NoValueError() : platform::Error("The publisher finished without a value") {}
};

// Holds the subscription of a waiting singleValue() so that cancelling the waiting task ends it,
// whether the cancel comes before or after the subscription is stored.
class CancellableStore {
public:
    void store(platform::AnyCancellable cancellable) {
        std::unique_lock lock(mutex_);
        wrapped_ = std::move(cancellable);
        if (isCancelled_) {
            auto toCancel = std::move(wrapped_);
            lock.unlock();
            toCancel.cancel();
        }
    }
    void cancel() {
        platform::AnyCancellable toCancel;
        {
            std::lock_guard lock(mutex_);
            toCancel = std::move(wrapped_);
            isCancelled_ = true;
        }
        toCancel.cancel();
    }

private:
    std::mutex mutex_;
    platform::AnyCancellable wrapped_;
    bool isCancelled_ = false;
};

namespace single_value_detail {

template <class E>
std::exception_ptr asException(const E& error) {
    if constexpr (std::is_same_v<E, std::exception_ptr>) {
        return error;
    } else {
        return std::make_exception_ptr(error);
    }
}

template <class P>
using Awaited =
    std::conditional_t<std::is_same_v<typename P::Output, platform::Never>, void, typename P::Output>;

// Keeps the wait's continuation for as long as the wait lasts, so that ending the subscription
// (which drops the sink's copies) never leaves it without an owner.
template <class T>
using ContinuationHolder = std::shared_ptr<std::optional<platform::Continuation<T>>>;

template <platform::Publisher P>
platform::Task<Awaited<P>> waitForFirst(P publisher, std::shared_ptr<CancellableStore> store,
                                        ContinuationHolder<Awaited<P>> holder) {
    using T = Awaited<P>;
    using E = typename P::Failure;
    // Arguments of co_await are built as locals first: temporaries inside a co_await expression
    // are not reliably destroyed once by g++ 12.
    std::function<void(platform::Continuation<T>)> body = [publisher, store,
                                                           holder](platform::Continuation<T> continuation) {
        holder->emplace(continuation);
        auto received = std::make_shared<std::atomic<bool>>(false);
        auto onCompletion = [continuation, received](platform::Completion<E> completion) {
            if constexpr (!std::is_same_v<E, platform::Never>) {
                if (completion.isFailure())
                    return continuation.resumeThrowing(asException(completion.error()));
            }
            if constexpr (std::is_void_v<T>) {
                continuation.resume();
            } else if (!received->load()) {
                continuation.resumeThrowing(NoValueError());
            }
        };
        if constexpr (std::is_void_v<T>) {
            store->store(publisher | platform::sink([](platform::Never) {}, std::move(onCompletion)));
        } else {
            store->store(publisher | platform::first() |
                         platform::sink(
                             [continuation, received](typename P::Output value) {
                                 received->store(true);
                                 continuation.resume(std::move(value));
                             },
                             std::move(onCompletion)));
        }
    };
    auto waiting = platform::withContinuation<T>(std::move(body));
    co_return co_await std::move(waiting);
}

}  // namespace single_value_detail

// Waits for the publisher's first value (then ends the subscription), or for the finish of a
// publisher that sends no values. Throws the publisher's failure, NoValueError when it finished
// without a value, and CancellationError when the waiting task is cancelled (which also ends the
// subscription).
template <platform::Publisher P>
platform::Task<single_value_detail::Awaited<P>> singleValue(P publisher) {
    auto store = std::make_shared<CancellableStore>();
    auto holder = std::make_shared<std::optional<platform::Continuation<single_value_detail::Awaited<P>>>>();
    std::function<void()> onCancel = [store] { store->cancel(); };
    auto guarded = platform::withTaskCancellationHandler(
        single_value_detail::waitForFirst(std::move(publisher), store, holder), std::move(onCancel));
    co_return co_await std::move(guarded);
}

}  // namespace mirevan
