#pragma once

#include <Reactive/SignalProducer.h>
#include <Runtime/DispatchQueue.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// Starts a producer and keeps it alive until it terminates. A replaying producer (a store write, a
// REST request) only delivers its outcome while the producer itself is alive, so one started and
// dropped at once would run without ever telling its observer.
template <class V, class E>
void startRetained(platform::SignalProducer<V, E> producer, std::function<void(V)> value,
                   std::function<void(E)> failed = nullptr, std::function<void()> completed = nullptr) {
    auto holder = std::make_shared<std::optional<platform::SignalProducer<V, E>>>(producer);
    auto release = [holder] { platform::DispatchQueue::main()->async([holder] { holder->reset(); }); };
    producer.start([value = std::move(value), failed = std::move(failed), completed = std::move(completed),
                    release](platform::Event<V, E> event) {
        switch (event.kind()) {
            case platform::Event<V, E>::Kind::value:
                if (value)
                    value(event.get());
                return;
            case platform::Event<V, E>::Kind::failed:
                if constexpr (!std::is_same_v<E, platform::Never>) {
                    if (failed)
                        failed(event.error());
                }
                break;
            case platform::Event<V, E>::Kind::completed:
                if (completed)
                    completed();
                break;
            case platform::Event<V, E>::Kind::interrupted:
                break;
        }
        release();
    });
}

}  // namespace mirevan

namespace mirevan {

// The same producer, except that each start keeps it alive until that start has terminated.
template <class V, class E>
platform::SignalProducer<V, E> retained(platform::SignalProducer<V, E> source) {
    return platform::SignalProducer<V, E>([source](platform::Observer<V, E> down, platform::Lifetime lifetime) {
        auto holder = std::make_shared<std::optional<platform::SignalProducer<V, E>>>(source);
        lifetime += source.start([down, holder](platform::Event<V, E> event) {
            const bool terminating = event.isTerminating();
            down.send(std::move(event));
            if (terminating)
                platform::DispatchQueue::main()->async([holder] { holder->reset(); });
        });
    });
}

}  // namespace mirevan
