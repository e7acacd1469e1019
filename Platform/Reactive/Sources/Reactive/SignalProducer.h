#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <Reactive/Detail/EventTransforms.h>
#include <Reactive/Detail/SignalCore.h>
#include <Reactive/Lifetime.h>
#include <Reactive/SerialDisposable.h>
#include <Reactive/Signal.h>

namespace platform {

// How flatMap joins the producers it makes from values.
enum class FlattenStrategy {
    merge,   // all run at once; values as they come
    concat,  // one after another, in order
    latest,  // a new one disposes the one before
};

// Hooks for SignalProducer::on; any may be empty. They run before the event passes on.
template <class V, class E>
struct SignalHooks {
    std::function<void()> starting = nullptr;
    std::function<void()> started = nullptr;
    std::function<void(const Event<V, E>&)> event = nullptr;
    std::function<void(const V&)> value = nullptr;
    std::function<void(const E&)> failed = nullptr;
    std::function<void()> completed = nullptr;
    std::function<void()> interrupted = nullptr;
    std::function<void()> terminated = nullptr;
    std::function<void()> disposed = nullptr;
};

// A cold stream: each start runs the start handler anew, with an observer to send through and the
// lifetime of that run. Disposing what start() answers interrupts the run: the observer gets
// `interrupted` and the run's lifetime ends, which disposes everything added to it (upstream runs,
// timers, observations). Operators are member functions: `producer.map(f).take(1).startWithValues(g)`.
template <class V, class E = Never>
class SignalProducer {
public:
    using Value = V;
    using Error = E;
    using StartHandler = std::function<void(Observer<V, E>, Lifetime)>;

    explicit SignalProducer(StartHandler handler)
        : handler_(std::make_shared<const StartHandler>(std::move(handler))) {}
    // Observes a hot signal while started.
    explicit SignalProducer(Signal<V, E> signal)
        : SignalProducer([signal](Observer<V, E> observer, Lifetime lifetime) {
              lifetime += signal.observe(observer);
          }) {}

    static SignalProducer value(V v) {
        return SignalProducer([v](Observer<V, E> observer, Lifetime) {
            observer.send(v);
            observer.sendCompleted();
        });
    }
    static SignalProducer values(std::vector<V> vs) {
        return SignalProducer([vs](Observer<V, E> observer, Lifetime lifetime) {
            for (const auto& v : vs) {
                if (lifetime.hasEnded()) return;
                observer.send(v);
            }
            observer.sendCompleted();
        });
    }
    static SignalProducer error(E e) {
        return SignalProducer([e](Observer<V, E> observer, Lifetime) { observer.sendFailed(e); });
    }
    static SignalProducer empty() {
        return SignalProducer([](Observer<V, E> observer, Lifetime) { observer.sendCompleted(); });
    }
    static SignalProducer never() {
        return SignalProducer([](Observer<V, E>, Lifetime) {});
    }

    // Starting.

    DisposablePtr start(Observer<V, E> observer = {}) const {
        auto core = std::make_shared<detail::SignalCore<V, E>>();
        (void)core->observe(std::move(observer));
        Observer<V, E> input([core](Event<V, E> event) { core->send(std::move(event)); });
        (*handler_)(input, Lifetime(core->lifetime()));
        return AnyDisposable::make([core] { core->send(Event<V, E>::interrupted()); });
    }
    DisposablePtr start(std::function<void(Event<V, E>)> action) const {
        return start(Observer<V, E>(std::move(action)));
    }
    DisposablePtr startWithValues(std::function<void(V)> action) const {
        return start([action = std::move(action)](Event<V, E> event) {
            if (event.isValue()) action(std::move(event.get()));
        });
    }
    DisposablePtr startWithFailed(std::function<void(E)> action) const {
        return start([action = std::move(action)](Event<V, E> event) {
            if (event.kind() == Event<V, E>::Kind::failed) action(event.error());
        });
    }
    DisposablePtr startWithCompleted(std::function<void()> action) const {
        return startWithKind(Event<V, E>::Kind::completed, std::move(action));
    }
    DisposablePtr startWithInterrupted(std::function<void()> action) const {
        return startWithKind(Event<V, E>::Kind::interrupted, std::move(action));
    }
    // Starts and hands the running signal and its interrupter to `setup` before any event is sent.
    void startWithSignal(const std::function<void(Signal<V, E>, DisposablePtr)>& setup) const {
        auto [signal, input] = Signal<V, E>::pipe();
        auto interrupter = AnyDisposable::make([input = input] { input.sendInterrupted(); });
        setup(signal, interrupter);
        signal.lifetime() += start(input);
    }

    // Block-style subscription of the object layer: each handler is optional; interruption calls
    // none of them. The answer disposes the subscription.
    DisposablePtr subscribeNext(std::function<void(V)> next) const {
        return subscribeNext(std::move(next), nullptr, nullptr);
    }
    DisposablePtr subscribeNext(std::function<void(V)> next, std::function<void(E)> error,
                                std::function<void()> completed) const {
        return start([next = std::move(next), error = std::move(error),
                      completed = std::move(completed)](Event<V, E> event) {
            switch (event.kind()) {
                case Event<V, E>::Kind::value:
                    if (next) next(std::move(event.get()));
                    break;
                case Event<V, E>::Kind::failed:
                    if constexpr (!std::is_same_v<E, Never>) {
                        if (error) error(event.error());
                    }
                    break;
                case Event<V, E>::Kind::completed:
                    if (completed) completed();
                    break;
                case Event<V, E>::Kind::interrupted:
                    break;
            }
        });
    }
    DisposablePtr subscribeNextError(std::function<void(V)> next, std::function<void(E)> error) const {
        return subscribeNext(std::move(next), std::move(error), nullptr);
    }
    DisposablePtr subscribeNextCompleted(std::function<void(V)> next, std::function<void()> completed) const {
        return subscribeNext(std::move(next), nullptr, std::move(completed));
    }
    DisposablePtr subscribeError(std::function<void(E)> error) const {
        return subscribeNext(nullptr, std::move(error), nullptr);
    }
    DisposablePtr subscribeCompleted(std::function<void()> completed) const {
        return subscribeNext(nullptr, nullptr, std::move(completed));
    }
    DisposablePtr subscribeErrorCompleted(std::function<void(E)> error,
                                          std::function<void()> completed) const {
        return subscribeNext(nullptr, std::move(error), std::move(completed));
    }

    // Operators.

    template <class F>
    auto map(F transform) const {
        using U = std::decay_t<std::invoke_result_t<F&, V>>;
        return lift(detail::mapEvents<V, E>(std::function<U(V)>(std::move(transform))));
    }
    template <class F>
    SignalProducer filter(F predicate) const {
        return lift(detail::filterEvents<V, E>(std::function<bool(const V&)>(std::move(predicate))));
    }
    template <class F>
    auto compactMap(F transform) const {
        using R = std::decay_t<std::invoke_result_t<F&, V>>;
        return lift(detail::compactMapEvents<V, E>(std::function<R(V)>(std::move(transform))));
    }
    template <class F>
    auto mapError(F transform) const {
        using E2 = std::decay_t<std::invoke_result_t<F&, const E&>>;
        return lift(detail::mapErrorEvents<V, E>(std::function<E2(const E&)>(std::move(transform))));
    }
    template <class F>
    SignalProducer skipRepeats(F isEquivalent) const {
        return lift(detail::skipRepeatsEvents<V, E>(
            std::function<bool(const V&, const V&)>(std::move(isEquivalent))));
    }
    SignalProducer skipRepeats() const {
        return skipRepeats([](const V& a, const V& b) { return a == b; });
    }
    // The first `count` values, then completed (at once for 0, without starting).
    SignalProducer take(std::size_t count) const {
        if (count == 0) return empty();
        return lift(detail::takeEvents<V, E>(count));
    }
    // Completes when `trigger` sends a value or completes.
    template <class TV, class TE>
    SignalProducer takeUntil(SignalProducer<TV, TE> trigger) const {
        auto self = *this;
        return SignalProducer([self, trigger](Observer<V, E> down, Lifetime lifetime) {
            lifetime += trigger.start([down](Event<TV, TE> event) {
                if (event.isValue() || event.kind() == Event<TV, TE>::Kind::completed) down.sendCompleted();
            });
            if (!lifetime.hasEnded()) lifetime += self.start(down);
        });
    }
    // Completes when `lifetime` ends.
    SignalProducer takeDuring(Lifetime other) const {
        auto self = *this;
        return SignalProducer([self, other](Observer<V, E> down, Lifetime lifetime) {
            lifetime += other.observeEnded([down] { down.sendCompleted(); });
            if (!lifetime.hasEnded()) lifetime += self.start(down);
        });
    }
    // Delivers every event on `scheduler`, in order.
    SignalProducer observeOn(SchedulerPtr scheduler) const {
        return lift(detail::observeOnEvents<V, E>(std::move(scheduler)));
    }
    // Runs the start handler (and so the upstream work) on `scheduler`.
    SignalProducer startOn(SchedulerPtr scheduler) const {
        auto self = *this;
        return SignalProducer([self, scheduler](Observer<V, E> down, Lifetime lifetime) {
            auto run = SerialDisposable::make();
            lifetime += run;
            scheduler->schedule([self, down, run] {
                if (!run->isDisposed()) run->setInner(self.start(down));
            });
        });
    }
    // Shifts values and completion by `seconds` on `scheduler`; failure and interruption pass at once.
    SignalProducer delay(double seconds, SchedulerPtr scheduler) const;
    template <class F>
    auto flatMap(FlattenStrategy strategy, F transform) const;
    // On failure, continues with the producer `handler(error)` makes.
    template <class F>
    auto flatMapError(F handler) const;
    // Waits for this producer to complete, dropping its values, then continues with `next`.
    template <class U>
    SignalProducer<U, E> then(SignalProducer<U, E> next) const;
    // Starts again after a failure, at most `count` times; the last failure passes on.
    SignalProducer retry(std::size_t count) const;
    // Starts this producer once, at the first start of the result, and replays up to `capacity`
    // latest values (and the end, if any) to every later start. The shared run is never cancelled:
    // it goes on while it works, even when every observer has left and the result was dropped.
    SignalProducer replayLazily(std::size_t capacity) const;
    // Starts at once and replays everything it sends to every start of the result (the object
    // layer's replayed signal).
    SignalProducer replay() const;
    SignalProducer on(SignalHooks<V, E> hooks) const;

    // A producer whose each start starts this one through the action that `make` builds around
    // the new run's observer.
    template <class Make>
    SignalProducer<typename Make::Value, typename Make::Error> lift(Make make) const {
        auto self = *this;
        return SignalProducer<typename Make::Value, typename Make::Error>(
            [self, make](Observer<typename Make::Value, typename Make::Error> down, Lifetime lifetime) {
                lifetime += self.start(Observer<V, E>(make(std::move(down))));
            });
    }

private:
    DisposablePtr startWithKind(typename Event<V, E>::Kind kind, std::function<void()> action) const {
        return start([kind, action = std::move(action)](Event<V, E> event) {
            if (event.kind() == kind) action();
        });
    }

    std::shared_ptr<const StartHandler> handler_;
};

}  // namespace platform

#include <Reactive/Detail/SignalProducerOperators.h>
