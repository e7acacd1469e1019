#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include <Reactive/Detail/Lift.h>
#include <Reactive/Detail/OperatorNode.h>

// Operators that recover from a failure: catchError (the platform's catch) and replaceError.

namespace platform {
namespace detail {

// Follows the upstream; when it fails, subscribes the publisher the handler makes for the error and
// carries the downstream's outstanding demand over to it.
template <class T, class E, class R, class H>
class CatchNode : public Subscriber<T, E>,
                  public Subscription,
                  public std::enable_shared_from_this<CatchNode<T, E, R, H>> {
public:
    using E2 = typename R::Failure;

    CatchNode(SubscriberPtr<T, E2> downstream, H handler)
        : downstream_(std::move(downstream)), handler_(std::make_shared<H>(std::move(handler))) {}

    void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
        std::unique_lock lock(mutex_);
        if (current_ || !downstream_) {
            lock.unlock();
            subscription->cancel();
            return;
        }
        current_ = subscription;
        auto downstream = downstream_;
        lock.unlock();
        downstream->receiveSubscription(this->shared_from_this());
    }
    Demand receive(T value) override { return forward(std::move(value)); }
    void receiveCompletion(Completion<E> completion) override {
        if (completion.isFinished()) {
            finish(Completion<E2>::finished());
            return;
        }
        std::shared_ptr<H> handler;
        {
            std::lock_guard lock(mutex_);
            if (!downstream_) return;
            current_.reset();
            handler.swap(handler_);
        }
        if (!handler) return;
        R recovery = (*handler)(completion.error());
        recovery.subscribe(std::make_shared<Recovery>(this->shared_from_this()));
    }

    void request(Demand demand) override {
        std::shared_ptr<Subscription> current;
        {
            std::lock_guard lock(mutex_);
            outstanding_ += demand;
            current = current_;
        }
        if (current) current->request(demand);
    }
    void cancel() override {
        std::shared_ptr<Subscription> current;
        SubscriberPtr<T, E2> downstream;
        std::shared_ptr<H> handler;
        {
            std::lock_guard lock(mutex_);
            current = std::move(current_);
            downstream = std::move(downstream_);
            handler = std::move(handler_);
        }
        if (current) current->cancel();
    }

private:
    struct Recovery : Subscriber<T, E2> {
        explicit Recovery(std::shared_ptr<CatchNode> node) : node(std::move(node)) {}
        void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
            Demand outstanding = Demand::none();
            {
                std::lock_guard lock(node->mutex_);
                if (!node->downstream_) {
                    outstanding = Demand::none();
                } else {
                    node->current_ = subscription;
                    outstanding = node->outstanding_;
                }
            }
            if (!node->downstream()) {
                subscription->cancel();
            } else if (!outstanding.isNone()) {
                subscription->request(outstanding);
            }
        }
        Demand receive(T value) override { return node->forward(std::move(value)); }
        void receiveCompletion(Completion<E2> completion) override { node->finish(std::move(completion)); }
        std::shared_ptr<CatchNode> node;
    };

    SubscriberPtr<T, E2> downstream() {
        std::lock_guard lock(mutex_);
        return downstream_;
    }
    Demand forward(T value) {
        SubscriberPtr<T, E2> downstream;
        {
            std::lock_guard lock(mutex_);
            downstream = downstream_;
            outstanding_ -= 1;
        }
        if (!downstream) return Demand::none();
        Demand more = downstream->receive(std::move(value));
        std::lock_guard lock(mutex_);
        outstanding_ += more;
        return more;
    }
    void finish(Completion<E2> completion) {
        SubscriberPtr<T, E2> downstream;
        std::shared_ptr<H> handler;
        {
            std::lock_guard lock(mutex_);
            downstream = std::move(downstream_);
            handler = std::move(handler_);
            current_.reset();
        }
        if (downstream) downstream->receiveCompletion(std::move(completion));
    }

    std::mutex mutex_;
    SubscriberPtr<T, E2> downstream_;
    std::shared_ptr<H> handler_;
    std::shared_ptr<Subscription> current_;
    Demand outstanding_ = Demand::none();
};

template <class T, class E>
class ReplaceErrorNode : public OperatorNode<T, E, T, Never> {
public:
    ReplaceErrorNode(SubscriberPtr<T, Never> downstream, T replacement)
        : OperatorNode<T, E, T, Never>(std::move(downstream)), replacement_(std::move(replacement)) {}
    Demand receive(T value) override { return this->send(std::move(value)); }
    void receiveCompletion(Completion<E> completion) override {
        if (completion.isFailure()) this->send(replacement_);
        this->finish(Completion<Never>::finished());
    }

private:
    T replacement_;
};

}  // namespace detail

// On failure, continues with the publisher that `handler(error)` returns (the platform's catch).
template <class H>
auto catchError(H handler) {
    return makePipeOperator([handler = std::move(handler)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using R = std::decay_t<std::invoke_result_t<H&, const E&>>;
        static_assert(std::is_same_v<typename R::Output, T>,
                      "the recovery publisher must send the same values");
        using E2 = typename R::Failure;
        using Fn = std::function<R(const E&)>;
        return detail::liftNode<detail::CatchNode<T, E, R, Fn>, T, E2>(
            AnyPublisher<T, E>(std::move(upstream)), Fn(handler));
    });
}

// On failure, sends `replacement` and finishes; the result cannot fail.
template <class T>
auto replaceError(T replacement) {
    return makePipeOperator([replacement = std::move(replacement)](auto upstream) {
        using P = decltype(upstream);
        using E = typename P::Failure;
        static_assert(std::is_same_v<typename P::Output, T>);
        return detail::lift<T, Never>(std::move(upstream), [replacement](SubscriberPtr<T, Never> s) {
            return std::make_shared<detail::ReplaceErrorNode<T, E>>(std::move(s), replacement);
        });
    });
}

}  // namespace platform
