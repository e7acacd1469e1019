#pragma once

#include <type_traits>
#include <utility>

#include <Reactive/Publisher.h>

namespace platform {

// Makes a new publisher for each subscriber, at the moment it subscribes.
template <class Factory>
class Deferred {
public:
    using Made = std::invoke_result_t<const Factory&>;
    using Output = typename Made::Output;
    using Failure = typename Made::Failure;

    explicit Deferred(Factory factory) : factory_(std::move(factory)) {}
    void subscribe(SubscriberPtr<Output, Failure> subscriber) const {
        factory_().subscribe(std::move(subscriber));
    }

private:
    Factory factory_;
};

}  // namespace platform
