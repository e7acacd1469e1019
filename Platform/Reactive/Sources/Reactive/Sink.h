#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <Reactive/AnyCancellable.h>
#include <Reactive/Publisher.h>

namespace platform {

// A subscriber that asks for unlimited values and hands each event to a closure. Its closures and
// its subscription are released at completion and at cancel.
template <class T, class E>
class SinkSubscriber : public Subscriber<T, E>, public Cancellable {
public:
    using ValueHandler = std::function<void(T)>;
    using CompletionHandler = std::function<void(Completion<E>)>;

    SinkSubscriber(ValueHandler onValue, CompletionHandler onCompletion)
        : handlers_(std::make_shared<Handlers>(Handlers{std::move(onValue), std::move(onCompletion)})) {}

    void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
        {
            std::unique_lock lock(mutex_);
            if (subscription_ || !handlers_) {
                lock.unlock();
                subscription->cancel();
                return;
            }
            subscription_ = subscription;
        }
        subscription->request(Demand::unlimited());
    }
    Demand receive(T value) override {
        if (auto handlers = current(); handlers && handlers->onValue) handlers->onValue(std::move(value));
        return Demand::none();
    }
    void receiveCompletion(Completion<E> completion) override {
        std::shared_ptr<Handlers> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = std::move(handlers_);
            subscription_.reset();
        }
        if (handlers && handlers->onCompletion) handlers->onCompletion(std::move(completion));
    }
    void cancel() override {
        std::shared_ptr<Subscription> subscription;
        std::shared_ptr<Handlers> handlers;
        {
            std::lock_guard lock(mutex_);
            subscription = std::move(subscription_);
            handlers = std::move(handlers_);
        }
        if (subscription) subscription->cancel();
    }

private:
    struct Handlers {
        ValueHandler onValue;
        CompletionHandler onCompletion;
    };
    std::shared_ptr<Handlers> current() const {
        std::lock_guard lock(mutex_);
        return handlers_;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<Handlers> handlers_;
    std::shared_ptr<Subscription> subscription_;
};

// Subscribes with unlimited demand. The subscription lasts while the returned cancellable lives.
template <Publisher P>
AnyCancellable subscribeSink(const P& publisher, std::function<void(typename P::Output)> onValue,
                             std::function<void(Completion<typename P::Failure>)> onCompletion = nullptr) {
    auto subscriber = std::make_shared<SinkSubscriber<typename P::Output, typename P::Failure>>(
        std::move(onValue), std::move(onCompletion));
    publisher.subscribe(subscriber);
    return AnyCancellable(std::shared_ptr<Cancellable>(subscriber));
}

// `publisher | sink(onValue)` or `publisher | sink(onValue, onCompletion)`.
template <class OnValue>
auto sink(OnValue onValue) {
    return makePipeOperator([onValue = std::move(onValue)](auto upstream) mutable {
        return subscribeSink(upstream, std::move(onValue));
    });
}
template <class OnValue, class OnCompletion>
auto sink(OnValue onValue, OnCompletion onCompletion) {
    return makePipeOperator(
        [onValue = std::move(onValue), onCompletion = std::move(onCompletion)](auto upstream) mutable {
            return subscribeSink(upstream, std::move(onValue), std::move(onCompletion));
        });
}

// Writes each value to a member of an object. The object is held strongly, as the platform does,
// until the subscription ends; pass a weak pointer to avoid keeping it alive.
template <class Object, class Member>
auto assign(Member Object::*member, std::shared_ptr<Object> object) {
    return sink([member, object = std::move(object)](auto value) { (*object).*member = std::move(value); });
}
template <class Object, class Member>
auto assign(Member Object::*member, std::weak_ptr<Object> object) {
    return sink([member, object = std::move(object)](auto value) {
        if (auto strong = object.lock()) (*strong).*member = std::move(value);
    });
}

}  // namespace platform
