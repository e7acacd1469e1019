#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include <Reactive/AnyCancellable.h>
#include <Reactive/Detail/Lift.h>
#include <Reactive/Detail/OperatorNode.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Sink.h>

namespace platform {
namespace detail {

// One upstream subscription shared by every subscriber: made when the first subscribes, cancelled
// when the last one leaves (the next subscriber then starts a new one). Subscribers that come later
// see only the values sent after they came.
template <class P>
class ShareState : public std::enable_shared_from_this<ShareState<P>> {
public:
    using T = typename P::Output;
    using E = typename P::Failure;

    explicit ShareState(P upstream) : upstream_(std::move(upstream)) {}

    void subscribe(SubscriberPtr<T, E> subscriber) {
        auto self = this->shared_from_this();
        PassthroughSubject<T, E> subject;
        bool connect = false;
        {
            std::lock_guard lock(mutex_);
            if (count_++ == 0 && !connection_.isActive()) {
                subject_ = PassthroughSubject<T, E>();
                connect = true;
            }
            subject = subject_;
        }
        subject.subscribe(std::make_shared<Member>(std::move(subscriber), self));
        if (connect) {
            auto connection = subscribeSink(
                upstream_, [subject](T value) { subject.send(std::move(value)); },
                [subject](Completion<E> completion) { subject.send(std::move(completion)); });
            std::lock_guard lock(mutex_);
            connection_ = std::move(connection);
        }
    }

private:
    struct Member : OperatorNode<T, E, T, E> {
        Member(SubscriberPtr<T, E> downstream, std::shared_ptr<ShareState> state)
            : OperatorNode<T, E, T, E>(std::move(downstream)), state(std::move(state)) {}
        Demand receive(T value) override { return this->send(std::move(value)); }
        void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }
        void releaseResources() override {
            std::shared_ptr<ShareState> released;
            {
                std::lock_guard lock(this->mutex_);
                released.swap(state);
            }
            if (released) released->leave();
        }
        std::shared_ptr<ShareState> state;
    };

    void leave() {
        AnyCancellable connection;
        {
            std::lock_guard lock(mutex_);
            if (--count_ == 0) connection = std::move(connection_);
        }
    }

    P upstream_;
    std::mutex mutex_;
    PassthroughSubject<T, E> subject_;
    AnyCancellable connection_;
    int count_ = 0;
};

}  // namespace detail

inline auto share() {
    return makePipeOperator([](auto upstream) {
        using P = decltype(upstream);
        auto state = std::make_shared<detail::ShareState<P>>(std::move(upstream));
        return AnyPublisher<typename P::Output, typename P::Failure>(
            [state](SubscriberPtr<typename P::Output, typename P::Failure> s) {
                state->subscribe(std::move(s));
            });
    });
}

}  // namespace platform
