#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {

template <class M>
struct MemberClass;
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> {
    using type = C;
};

// Calls `fn` on the living owner: a member function of the owner's class (or of a class derived from
// it, as `weak_from_this()` names the base), or any callable that takes the owner first.
template <class T, class F, class... Args>
decltype(auto) invokeOn(T& owner, F& fn, Args&&... args) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        using Class = typename MemberClass<F>::type;
        return std::invoke(fn, static_cast<Class&>(owner), std::forward<Args>(args)...);
    } else {
        return std::invoke(fn, owner, std::forward<Args>(args)...);
    }
}

}  // namespace detail

// A callback that runs only while its owner lives: `guard(weak_from_this(), &Service::didLoad)` or
// `guard(weak_from_this(), [](Service& self, int value) { ... })`. The owner is held strongly for the
// length of each call. A call after the owner is gone does nothing; where `fn` returns a value, the
// guarded callback returns it as an optional, empty once the owner is gone.
template <class T, class F>
auto guard(std::weak_ptr<T> owner, F fn) {
    return [owner = std::move(owner), fn = std::move(fn)](auto&&... args) mutable {
        using Result =
            decltype(detail::invokeOn(std::declval<T&>(), fn, std::forward<decltype(args)>(args)...));
        const auto self = owner.lock();
        if constexpr (std::is_void_v<Result>) {
            if (self) detail::invokeOn(*self, fn, std::forward<decltype(args)>(args)...);
        } else {
            if (!self) return std::optional<std::decay_t<Result>>{};
            return std::optional<std::decay_t<Result>>{
                detail::invokeOn(*self, fn, std::forward<decltype(args)>(args)...)};
        }
    };
}

}  // namespace platform
