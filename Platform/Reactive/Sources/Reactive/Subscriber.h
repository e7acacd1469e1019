#pragma once

#include <memory>

#include <Reactive/Completion.h>
#include <Reactive/Subscription.h>

namespace platform {

// Receives a subscription first, then values (each answering how many more it wants, added to
// what it asked before) and at most one completion. A publisher calls one subscriber from one
// thread at a time.
template <class Input, class Failure>
class Subscriber {
public:
    using InputType = Input;
    using FailureType = Failure;
    virtual ~Subscriber() = default;

    virtual void receiveSubscription(std::shared_ptr<Subscription> subscription) = 0;
    virtual Demand receive(Input value) = 0;
    virtual void receiveCompletion(Completion<Failure> completion) = 0;
};

template <class Input, class Failure>
using SubscriberPtr = std::shared_ptr<Subscriber<Input, Failure>>;

}  // namespace platform
