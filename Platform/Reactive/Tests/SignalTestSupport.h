#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <Reactive/Signals.h>

namespace platform::test {

// Events as short texts: "1", "failed:E", "completed", "interrupted".
template <class V, class E>
std::string describe(const Event<V, E>& event) {
    switch (event.kind()) {
        case Event<V, E>::Kind::value:
            if constexpr (std::is_same_v<V, std::string>) {
                return event.get();
            } else {
                return std::to_string(event.get());
            }
        case Event<V, E>::Kind::failed:
            if constexpr (std::is_same_v<E, std::string>) {
                return "failed:" + event.error();
            } else {
                return "failed";
            }
        case Event<V, E>::Kind::completed:
            return "completed";
        case Event<V, E>::Kind::interrupted:
            return "interrupted";
    }
    return "";
}

// An observer that writes what it sees into a list of texts.
template <class V, class E>
Observer<V, E> recorder(std::vector<std::string>& log) {
    return Observer<V, E>([&log](Event<V, E> event) { log.push_back(describe(event)); });
}

}  // namespace platform::test
