#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include <Reactive/Detail/Lift.h>
#include <Reactive/Detail/OperatorNode.h>
#include <Reactive/Sink.h>

// Operators that decide how much of a stream passes and watch it pass: first, dropFirst, prefix,
// prefixUntilOutputFrom, handleEvents.

namespace platform {
namespace detail {

template <class T, class E, class F>
class FirstNode : public ClosureNode<T, E, T, E, F> {
public:
    using ClosureNode<T, E, T, E, F>::ClosureNode;
    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        if (!(*fn)(std::as_const(value))) return Demand::max(1);
        this->send(std::move(value));
        this->finish(Completion<E>::finished(), true);
        return Demand::none();
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }
};

// Counts values: drops the first `skip`, then passes at most `limit` and finishes.
template <class T, class E>
class CountNode : public OperatorNode<T, E, T, E> {
public:
    CountNode(SubscriberPtr<T, E> downstream, std::size_t skip, std::optional<std::size_t> limit)
        : OperatorNode<T, E, T, E>(std::move(downstream)), skip_(skip), limit_(limit) {}
    Demand receive(T value) override {
        bool last = false;
        {
            std::lock_guard lock(countMutex_);
            if (skip_ > 0) {
                --skip_;
                return Demand::max(1);
            }
            if (limit_) {
                if (*limit_ == 0) return Demand::none();
                last = --*limit_ == 0;
            }
        }
        Demand more = this->send(std::move(value));
        if (last) this->finish(Completion<E>::finished(), true);
        return more;
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }

protected:
    void didSubscribe() override {
        if (limit_ && *limit_ == 0) zeroLimit_ = true;
    }

public:
    void request(Demand demand) override {
        if (zeroLimit_) {
            this->finish(Completion<E>::finished(), true);
            return;
        }
        OperatorNode<T, E, T, E>::request(demand);
    }

private:
    std::mutex countMutex_;
    std::size_t skip_;
    std::optional<std::size_t> limit_;
    bool zeroLimit_ = false;
};

}  // namespace detail

// Passes the first value that satisfies the predicate, then finishes and cancels the upstream.
template <class F>
auto first(F predicate) {
    return makePipeOperator([predicate = std::move(predicate)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using Fn = std::function<bool(const T&)>;
        return detail::liftNode<detail::FirstNode<T, E, Fn>, T, E>(AnyPublisher<T, E>(std::move(upstream)),
                                                                   Fn(predicate));
    });
}
inline auto first() {
    return first([](const auto&) { return true; });
}

inline auto dropFirst(std::size_t count = 1) {
    return makePipeOperator([count](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return detail::lift<T, E>(std::move(upstream), [count](SubscriberPtr<T, E> s) {
            return std::make_shared<detail::CountNode<T, E>>(std::move(s), count, std::nullopt);
        });
    });
}

// Passes at most `count` values, then finishes and cancels the upstream.
inline auto prefix(std::size_t count) {
    return makePipeOperator([count](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return detail::lift<T, E>(std::move(upstream), [count](SubscriberPtr<T, E> s) {
            return std::make_shared<detail::CountNode<T, E>>(std::move(s), 0, count);
        });
    });
}

namespace detail {

// Passes values until `trigger` sends its first value, then finishes and cancels both.
template <class T, class E, class Trigger>
class PrefixUntilNode : public OperatorNode<T, E, T, E> {
public:
    PrefixUntilNode(SubscriberPtr<T, E> downstream, Trigger trigger)
        : OperatorNode<T, E, T, E>(std::move(downstream)), trigger_(std::move(trigger)) {}
    Demand receive(T value) override { return this->send(std::move(value)); }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }

protected:
    void didPassSubscription() override {
        auto self = std::static_pointer_cast<PrefixUntilNode>(this->shared_from_this());
        std::weak_ptr<PrefixUntilNode> weak = self;
        auto watcher = std::make_shared<SinkSubscriber<typename Trigger::Output, typename Trigger::Failure>>(
            [weak](auto) {
                if (auto node = weak.lock()) node->finish(Completion<E>::finished(), true);
            },
            nullptr);
        {
            std::lock_guard lock(this->mutex_);
            watcher_ = watcher;
        }
        trigger_.subscribe(watcher);
    }
    void releaseResources() override {
        std::shared_ptr<Cancellable> watcher;
        {
            std::lock_guard lock(this->mutex_);
            watcher.swap(watcher_);
        }
        if (watcher) watcher->cancel();
    }

private:
    Trigger trigger_;
    std::shared_ptr<Cancellable> watcher_;
};

}  // namespace detail

// Passes values until `trigger` sends a value, then finishes.
template <Publisher Trigger>
auto prefixUntilOutputFrom(Trigger trigger) {
    return makePipeOperator([trigger = std::move(trigger)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return detail::lift<T, E>(std::move(upstream), [trigger](SubscriberPtr<T, E> s) {
            return std::make_shared<detail::PrefixUntilNode<T, E, Trigger>>(std::move(s), trigger);
        });
    });
}

// Hooks for handleEvents; any may be empty.
template <class T, class E>
struct EventHooks {
    std::function<void()> receiveSubscription = nullptr;
    std::function<void(const T&)> receiveOutput = nullptr;
    std::function<void(const Completion<E>&)> receiveCompletion = nullptr;
    std::function<void()> receiveCancel = nullptr;
    std::function<void(Demand)> receiveRequest = nullptr;
};

namespace detail {

template <class T, class E>
class HandleEventsNode : public ClosureNode<T, E, T, E, EventHooks<T, E>> {
public:
    using ClosureNode<T, E, T, E, EventHooks<T, E>>::ClosureNode;
    Demand receive(T value) override {
        if (auto hooks = this->fn(); hooks && hooks->receiveOutput) hooks->receiveOutput(value);
        return this->send(std::move(value));
    }
    void receiveCompletion(Completion<E> completion) override {
        if (auto hooks = this->fn(); hooks && hooks->receiveCompletion) hooks->receiveCompletion(completion);
        this->finish(std::move(completion));
    }
    void request(Demand demand) override {
        if (auto hooks = this->fn(); hooks && hooks->receiveRequest) hooks->receiveRequest(demand);
        OperatorNode<T, E, T, E>::request(demand);
    }
    void cancel() override {
        auto hooks = this->fn();
        if (hooks && !this->isTerminated() && hooks->receiveCancel) hooks->receiveCancel();
        OperatorNode<T, E, T, E>::cancel();
    }

protected:
    void didSubscribe() override {
        if (auto hooks = this->fn(); hooks && hooks->receiveSubscription) hooks->receiveSubscription();
    }
};

}  // namespace detail

// Calls the hooks as events pass, without changing them.
template <class T, class E>
auto handleEvents(EventHooks<T, E> hooks) {
    return makePipeOperator([hooks = std::move(hooks)](auto upstream) {
        static_assert(std::is_same_v<typename decltype(upstream)::Output, T>);
        static_assert(std::is_same_v<typename decltype(upstream)::Failure, E>);
        return detail::lift<T, E>(std::move(upstream), [hooks](SubscriberPtr<T, E> s) {
            return std::make_shared<detail::HandleEventsNode<T, E>>(std::move(s), hooks);
        });
    });
}

}  // namespace platform
