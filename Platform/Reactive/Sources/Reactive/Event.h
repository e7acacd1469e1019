#pragma once

#include <utility>
#include <variant>

#include <Reactive/Never.h>

namespace platform {

// One event of a signal: a value, or one of the three ways a signal ends: failed (with an error),
// completed, or interrupted (its observation was disposed before it ended).
template <class V, class E>
class Event {
public:
    enum class Kind { value, failed, completed, interrupted };

    static Event value(V v) { return Event(std::in_place_index<0>, std::move(v)); }
    static Event failed(E error) { return Event(std::in_place_index<1>, std::move(error)); }
    static Event completed() { return Event(std::in_place_index<2>, Done{}); }
    static Event interrupted() { return Event(std::in_place_index<3>, Done{}); }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isValue() const { return kind() == Kind::value; }
    bool isTerminating() const { return !isValue(); }
    const V& get() const { return std::get<0>(storage_); }
    V& get() { return std::get<0>(storage_); }
    const E& error() const { return std::get<1>(storage_); }

    // The same terminal event for another value type (only for events that are not values).
    template <class U, class E2 = E>
    Event<U, E2> terminal() const {
        switch (kind()) {
            case Kind::completed:
                return Event<U, E2>::completed();
            case Kind::interrupted:
                return Event<U, E2>::interrupted();
            case Kind::failed:
                if constexpr (std::is_convertible_v<E, E2>) return Event<U, E2>::failed(error());
                [[fallthrough]];
            default:
                return Event<U, E2>::interrupted();
        }
    }

private:
    struct Done {};
    template <std::size_t I, class A>
    Event(std::in_place_index_t<I> index, A&& a) : storage_(index, std::forward<A>(a)) {}
    std::variant<V, E, Done, Done> storage_;
};

}  // namespace platform
