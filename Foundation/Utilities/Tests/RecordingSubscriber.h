#pragma once

#include <Reactive/Completion.h>
#include <Reactive/Subscriber.h>
#include <Reactive/Subscription.h>

#include <memory>
#include <optional>
#include <vector>

namespace mirevan::testing {

// Records what reaches it; asks for nothing until told to.
template <class T, class E>
class RecordingSubscriber : public platform::Subscriber<T, E> {
public:
    void receiveSubscription(std::shared_ptr<platform::Subscription> subscription) override {
        this->subscription = std::move(subscription);
    }
    platform::Demand receive(T value) override {
        values.push_back(std::move(value));
        return platform::Demand::none();
    }
    void receiveCompletion(platform::Completion<E> completion) override { completions.push_back(completion); }

    std::shared_ptr<platform::Subscription> subscription;
    std::vector<T> values;
    std::vector<platform::Completion<E>> completions;
};

}  // namespace mirevan::testing
