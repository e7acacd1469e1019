#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include <Reactive/Observer.h>
#include <Reactive/Scheduler.h>

// The per-event work of the signal operators, shared by Signal and SignalProducer. Each maker takes
// the downstream observer and answers the action that observes the upstream; producers call it once
// per start, so state lives per started signal.

namespace platform::detail {

// Builds, for a downstream observer of U values and E2 errors, the action that observes upstream.
template <class U, class E2, class Fn>
struct EventMaker {
    using Value = U;
    using Error = E2;
    Fn make;
    auto operator()(Observer<U, E2> down) const { return make(std::move(down)); }
};

template <class U, class E2, class Fn>
EventMaker<U, E2, Fn> eventMaker(Fn fn) {
    return {std::move(fn)};
}

template <class V, class E, class F>
auto mapEvents(F transform) {
    using U = std::decay_t<std::invoke_result_t<F&, V>>;
    return eventMaker<U, E>([transform](Observer<U, E> down) {
        return [down, transform](Event<V, E> event) {
            if (event.isValue()) {
                down.send(transform(std::move(event.get())));
            } else {
                down.send(event.template terminal<U>());
            }
        };
    });
}

template <class V, class E, class F>
auto filterEvents(F predicate) {
    return eventMaker<V, E>([predicate](Observer<V, E> down) {
        return [down, predicate](Event<V, E> event) {
            if (!event.isValue() || predicate(std::as_const(event.get()))) down.send(std::move(event));
        };
    });
}

template <class V, class E, class F>
auto compactMapEvents(F transform) {
    using U = typename std::decay_t<std::invoke_result_t<F&, V>>::value_type;
    return eventMaker<U, E>([transform](Observer<U, E> down) {
        return [down, transform](Event<V, E> event) {
            if (!event.isValue()) {
                down.send(event.template terminal<U>());
            } else if (auto mapped = transform(std::move(event.get()))) {
                down.send(std::move(*mapped));
            }
        };
    });
}

template <class V, class E, class F>
auto skipRepeatsEvents(F isEquivalent) {
    return eventMaker<V, E>([isEquivalent](Observer<V, E> down) {
        auto last = std::make_shared<std::optional<V>>();
        auto mutex = std::make_shared<std::mutex>();
        return [down, isEquivalent, last, mutex](Event<V, E> event) {
            if (event.isValue()) {
                std::unique_lock lock(*mutex);
                if (*last && isEquivalent(std::as_const(**last), std::as_const(event.get()))) return;
                *last = event.get();
            }
            down.send(std::move(event));
        };
    });
}

// Passes `count` values, then completes (count > 0; a take of 0 completes at start).
template <class V, class E>
auto takeEvents(std::size_t count) {
    return eventMaker<V, E>([count](Observer<V, E> down) {
        auto remaining = std::make_shared<std::atomic<std::size_t>>(count);
        return [down, remaining](Event<V, E> event) {
            if (!event.isValue()) {
                down.send(std::move(event));
                return;
            }
            std::size_t left = remaining->load();
            while (left > 0 && !remaining->compare_exchange_weak(left, left - 1)) {
            }
            if (left == 0) return;
            down.send(std::move(event));
            if (left == 1) down.sendCompleted();
        };
    });
}

template <class V, class E>
auto observeOnEvents(SchedulerPtr scheduler) {
    return eventMaker<V, E>([scheduler](Observer<V, E> down) {
        return [down, scheduler](Event<V, E> event) {
            scheduler->schedule([down, event = std::move(event)]() mutable { down.send(std::move(event)); });
        };
    });
}

template <class V, class E, class F>
auto mapErrorEvents(F transform) {
    using E2 = std::decay_t<std::invoke_result_t<F&, const E&>>;
    return eventMaker<V, E2>([transform](Observer<V, E2> down) {
        return [down, transform](Event<V, E> event) {
            switch (event.kind()) {
                case Event<V, E>::Kind::value:
                    down.send(std::move(event.get()));
                    break;
                case Event<V, E>::Kind::failed:
                    if constexpr (!std::is_same_v<E, Never>) down.sendFailed(transform(event.error()));
                    break;
                case Event<V, E>::Kind::completed:
                    down.sendCompleted();
                    break;
                case Event<V, E>::Kind::interrupted:
                    down.sendInterrupted();
                    break;
            }
        };
    });
}

}  // namespace platform::detail
