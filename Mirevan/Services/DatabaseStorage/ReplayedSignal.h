#pragma once

#include <Reactive/SignalProducer.h>
#include <Runtime/DispatchQueue.h>

#include <memory>
#include <optional>

namespace mirevan {

// The object layer's replayed signal: started at once, it replays everything it sends to every later
// subscriber, and its run lives until it ends, whether or not anybody keeps the signal. (A replayed
// producer alone lives only as long as the producer object: a write whose signal was dropped, or
// started inside an operator that drops it, would lose its result.)
template <class V, class E>
platform::SignalProducer<V, E> replayedUntilDone(const platform::SignalProducer<V, E>& producer) {
    auto replayed = producer.replay();
    auto keeper = std::make_shared<std::optional<platform::SignalProducer<V, E>>>(replayed);
    replayed.start([keeper](platform::Event<V, E> event) {
        // Let go outside the delivery that is running now.
        if (event.isTerminating())
            platform::DispatchQueue::main()->async([keeper] { keeper->reset(); });
    });
    return replayed;
}

}  // namespace mirevan
