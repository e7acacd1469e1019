#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Reactive/Result.h>
#include <Reactive/Subscriber.h>

namespace platform {

// Runs its fulfil function once, at creation, and hands the one result (a value then the finish,
// or the failure) to every subscriber that asks for a value, also to those that come later. A
// promise called a second time is ignored.
template <class T, class E>
class Future {
public:
    using Output = T;
    using Failure = E;
    using Promise = std::function<void(Result<T, E>)>;

    explicit Future(std::function<void(Promise)> fulfil) : state_(std::make_shared<State>()) {
        fulfil([state = state_](Result<T, E> result) { state->resolve(std::move(result)); });
    }

    void subscribe(SubscriberPtr<T, E> subscriber) const {
        auto conduit = std::make_shared<Conduit>(state_, subscriber);
        {
            std::lock_guard lock(state_->mutex);
            state_->conduits.push_back(conduit);
        }
        subscriber->receiveSubscription(conduit);
        conduit->tryDeliver();
    }

private:
    struct Conduit;
    struct State {
        std::mutex mutex;
        std::optional<Result<T, E>> result;
        std::vector<std::weak_ptr<Conduit>> conduits;

        void resolve(Result<T, E> value) {
            std::vector<std::weak_ptr<Conduit>> conduits;
            {
                std::lock_guard lock(mutex);
                if (result) return;
                result.emplace(std::move(value));
                conduits.swap(this->conduits);
            }
            for (auto& weak : conduits) {
                if (auto conduit = weak.lock()) conduit->tryDeliver();
            }
        }
    };

    struct Conduit : Subscription {
        Conduit(std::shared_ptr<State> state, SubscriberPtr<T, E> subscriber)
            : state(std::move(state)), subscriber(std::move(subscriber)) {}

        void request(Demand demand) override {
            {
                std::lock_guard lock(mutex);
                if (!demand.isNone()) requested = true;
            }
            tryDeliver();
        }
        void cancel() override {
            SubscriberPtr<T, E> released;
            std::lock_guard lock(mutex);
            released = std::move(subscriber);
        }
        void tryDeliver() {
            std::optional<Result<T, E>> result;
            {
                std::lock_guard stateLock(state->mutex);
                result = state->result;
            }
            if (!result) return;
            SubscriberPtr<T, E> target;
            {
                std::lock_guard lock(mutex);
                if (!subscriber || (result->isSuccess() && !requested)) return;
                target = std::move(subscriber);
            }
            if (result->isSuccess()) {
                target->receive(result->value());
                target->receiveCompletion(Completion<E>::finished());
            } else if constexpr (!std::is_same_v<E, Never>) {
                target->receiveCompletion(Completion<E>::failure(result->error()));
            }
        }

        std::mutex mutex;
        std::shared_ptr<State> state;
        SubscriberPtr<T, E> subscriber;
        bool requested = false;
    };

    std::shared_ptr<State> state_;
};

}  // namespace platform
