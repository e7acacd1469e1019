#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>
#include <Reactive/Publisher.h>
#include <Reactive/Subscription.h>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace mirevan::Publishers {

// A publisher whose whole work is a start handler. The handler runs once per subscription, on the
// thread of the first non-zero request, and sends through the Observer; it may leave a cancel
// handler on the Lifetime. Demand is not counted: everything the handler sends is delivered.
template <class Output_, class Failure_>
class SideEffect {
public:
    using Output = Output_;
    using Failure = Failure_;

    struct Observer {
        std::function<void(Output)> sendNext;
        std::function<void(Failure)> sendError;
        std::function<void()> sendCompleted;
    };

    // Shared by the subscription and the start handler; the cancel handler may be set or replaced
    // at any time, also from another thread after the start handler returned.
    class Lifetime {
    public:
        std::function<void()> onCancel() const {
            std::lock_guard lock(mutex_);
            return onCancel_;
        }
        void setOnCancel(std::function<void()> handler) {
            std::lock_guard lock(mutex_);
            onCancel_ = std::move(handler);
        }

    private:
        mutable std::mutex mutex_;
        std::function<void()> onCancel_;
    };

    using StartHandler = std::function<void(Observer, std::shared_ptr<Lifetime>)>;

    explicit SideEffect(StartHandler startHandler) : startHandler_(std::move(startHandler)) {}

    static platform::AnyPublisher<Output, Failure> erasedPublisher(StartHandler startHandler) {
        return platform::AnyPublisher<Output, Failure>(SideEffect(std::move(startHandler)));
    }

    void subscribe(platform::SubscriberPtr<Output, Failure> subscriber) const {
        auto subscription = std::make_shared<SideEffectSubscription>(subscriber, startHandler_);
        subscriber->receiveSubscription(std::move(subscription));
    }

private:
    class SideEffectSubscription final : public platform::Subscription {
    public:
        SideEffectSubscription(platform::SubscriberPtr<Output, Failure> subscriber, StartHandler startHandler)
            : subscriber_(std::move(subscriber)), startHandler_(std::move(startHandler)) {}

        void request(platform::Demand demand) override {
            if (demand.isNone()) return;
            platform::SubscriberPtr<Output, Failure> subscriber;
            StartHandler startHandler;
            {
                std::lock_guard lock(mutex_);
                if (started_ || !subscriber_) return;
                started_ = true;
                subscriber = subscriber_;
                startHandler = startHandler_;
            }
            if (!startHandler) return;
            Observer observer;
            observer.sendNext = [subscriber](Output value) { subscriber->receive(std::move(value)); };
            if constexpr (!std::is_same_v<Failure, platform::Never>) {
                observer.sendError = [subscriber](Failure error) {
                    subscriber->receiveCompletion(platform::Completion<Failure>::failure(std::move(error)));
                };
            }
            observer.sendCompleted = [subscriber] {
                subscriber->receiveCompletion(platform::Completion<Failure>::finished());
            };
            startHandler(std::move(observer), lifetime_);
        }

        void cancel() override {
            if (auto onCancel = lifetime_->onCancel()) onCancel();
            platform::SubscriberPtr<Output, Failure> subscriber;
            StartHandler startHandler;
            std::lock_guard lock(mutex_);
            subscriber = std::move(subscriber_);
            startHandler = std::move(startHandler_);
        }

    private:
        std::mutex mutex_;
        platform::SubscriberPtr<Output, Failure> subscriber_;
        StartHandler startHandler_;
        std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
        bool started_ = false;
    };

    StartHandler startHandler_;
};

}  // namespace mirevan::Publishers
