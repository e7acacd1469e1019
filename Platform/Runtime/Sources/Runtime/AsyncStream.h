#pragma once

#include <Runtime/Detail/StreamCore.h>
#include <Runtime/Task.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {
namespace detail {

// What the plain and the throwing stream share; `Throwing` only widens what the producer may do.
template <class T, bool Throwing>
class BasicAsyncStream {
public:
    // The producer's end. Copies share one stream; when the last copy goes away the stream finishes.
    class Continuation {
    public:
        explicit Continuation(std::shared_ptr<StreamProducer<T>> producer) : producer_(std::move(producer)) {}

        YieldResult yield(T value) const { return producer_->core->yield(std::move(value)); }
        void finish() const { producer_->core->finish(); }

        // The consumer gets the buffered elements, then `error`, then the end.
        void finish(std::exception_ptr error) const requires Throwing {
            producer_->core->finish(std::move(error));
        }
        template <class E>
        void finishThrowing(E error) const requires Throwing {
            finish(std::make_exception_ptr(std::move(error)));
        }

        // Called once, outside the stream's locks, when the stream finishes or its consumer goes away.
        void onTermination(std::function<void(StreamTermination)> handler) const {
            producer_->core->setOnTermination(std::move(handler));
        }
        bool isTerminated() const { return producer_->core->isTerminated(); }

    private:
        std::shared_ptr<StreamProducer<T>> producer_;
    };

    // Calls `build` at once with the producer's end.
    explicit BasicAsyncStream(const std::function<void(Continuation)>& build,
                              StreamBuffering buffering = StreamBuffering::unbounded())
        : core_(std::make_shared<StreamCore<T>>(buffering)) {
        build(Continuation(std::make_shared<StreamProducer<T>>(core_)));
    }

    BasicAsyncStream(BasicAsyncStream&& other) noexcept = default;
    BasicAsyncStream& operator=(BasicAsyncStream&& other) noexcept {
        if (this != &other) {
            if (core_) core_->cancel();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    // The consumer going away cancels the stream.
    ~BasicAsyncStream() {
        if (core_) core_->cancel();
    }

    // `while (auto value = co_await stream.next()) { … }`. Yields nothing at the end, and when the
    // consuming task is cancelled (which also ends the stream).
    StreamNextAwaiter<T> next() { return StreamNextAwaiter<T>(core_); }

    // Ends the stream from the consumer's side.
    void cancel() { core_->cancel(); }

protected:
    std::shared_ptr<StreamCore<T>> core_;
};

}  // namespace detail

// A stream of values a producer yields and one task consumes, unbounded by default.
template <class T>
class AsyncStream : public detail::BasicAsyncStream<T, false> {
public:
    using detail::BasicAsyncStream<T, false>::BasicAsyncStream;
    using Continuation = typename detail::BasicAsyncStream<T, false>::Continuation;

    static std::pair<AsyncStream, Continuation> makeStream(
        StreamBuffering buffering = StreamBuffering::unbounded()) {
        std::optional<Continuation> continuation;
        AsyncStream stream([&](Continuation c) { continuation.emplace(std::move(c)); }, buffering);
        return {std::move(stream), std::move(*continuation)};
    }
};

// The same, where the producer may end the stream with an error that next() throws.
template <class T>
class AsyncThrowingStream : public detail::BasicAsyncStream<T, true> {
public:
    using detail::BasicAsyncStream<T, true>::BasicAsyncStream;
    using Continuation = typename detail::BasicAsyncStream<T, true>::Continuation;

    static std::pair<AsyncThrowingStream, Continuation> makeStream(
        StreamBuffering buffering = StreamBuffering::unbounded()) {
        std::optional<Continuation> continuation;
        AsyncThrowingStream stream([&](Continuation c) { continuation.emplace(std::move(c)); }, buffering);
        return {std::move(stream), std::move(*continuation)};
    }
};

}  // namespace platform
