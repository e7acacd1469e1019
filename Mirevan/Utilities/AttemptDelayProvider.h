#pragma once

#include <Reactive/Property.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/Error.h>

#include <cstdint>
#include <exception>
#include <memory>

namespace mirevan {

// The pause, in seconds, before an attempt (0 for the first attempt).
class AttemptDelayProvider {
public:
    virtual ~AttemptDelayProvider() = default;
    virtual double delay(std::int64_t attempt) const = 0;
};

// 0 for n ≤ 0, else 0.3 s × F(n+1) with F(1) = F(2) = 1: 0.3, 0.6, 0.9, 1.5, 2.4, 3.9, …
class FibonacciDelayProvider final : public AttemptDelayProvider {
public:
    static constexpr double factor = 0.3;
    double delay(std::int64_t attempt) const override;
};

// factor × n seconds.
class LinearDelayProvider final : public AttemptDelayProvider {
public:
    explicit LinearDelayProvider(double factor) : factor_(factor) {}
    double delay(std::int64_t attempt) const override { return factor_ * static_cast<double>(attempt); }

private:
    double factor_;
};

// The same pause before every attempt but the first.
class ConstantDelayProvider final : public AttemptDelayProvider {
public:
    explicit ConstantDelayProvider(double seconds) : seconds_(seconds) {}
    double delay(std::int64_t attempt) const override { return attempt > 0 ? seconds_ : 0; }

private:
    double seconds_;
};

// The attempts of a retry are used up.
class AttemptLimitError : public platform::Error {
public:
    AttemptLimitError() : platform::Error("The attempts are used up") {}
};

// Runs `producer` again after each failure: before attempt a (from 0) it waits the provider's
// pause on `scheduler`, then until `condition` is true. After `upTo` failed attempts it fails
// with AttemptLimitError (earlier errors are dropped); a completion completes.
template <class V, class E>
platform::SignalProducer<V, std::exception_ptr> retry(
    platform::SignalProducer<V, E> producer, std::int64_t upTo,
    std::shared_ptr<const AttemptDelayProvider> delayProvider, platform::Property<bool> condition,
    platform::SchedulerPtr scheduler, std::int64_t attempt = 0) {
    using Result = platform::SignalProducer<V, std::exception_ptr>;
    return Result([=](platform::Observer<V, std::exception_ptr> down, platform::Lifetime lifetime) {
        if (attempt >= upTo) {
            down.sendFailed(std::make_exception_ptr(AttemptLimitError()));
            return;
        }
        auto timer = scheduler->scheduleAfter(delayProvider->delay(attempt), [=] {
            lifetime += condition.producer()
                            .filter([](bool allowed) { return allowed; })
                            .take(1)
                            .startWithValues([=](bool) {
                                lifetime += producer.start([=](platform::Event<V, E> event) {
                                    switch (event.kind()) {
                                        case platform::Event<V, E>::Kind::value:
                                            down.send(event.get());
                                            break;
                                        case platform::Event<V, E>::Kind::completed:
                                            down.sendCompleted();
                                            break;
                                        case platform::Event<V, E>::Kind::interrupted:
                                            down.sendInterrupted();
                                            break;
                                        case platform::Event<V, E>::Kind::failed:
                                            lifetime += retry(producer, upTo, delayProvider, condition,
                                                              scheduler, attempt + 1)
                                                            .start(down);
                                            break;
                                    }
                                });
                            });
        });
        lifetime += platform::AnyDisposable::make([timer] { timer->cancel(); });
    });
}

}  // namespace mirevan
