#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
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
        using Member = typename MemberClass<std::remove_cv_t<F>>::type;
        using Class = std::conditional_t<std::is_const_v<T>, const Member, Member>;
        return std::invoke(fn, static_cast<Class&>(owner), std::forward<Args>(args)...);
    } else {
        return std::invoke(fn, owner, std::forward<Args>(args)...);
    }
}

}  // namespace detail

// Calls `fn` on its owners while they all live; see `guard`.
template <class F, class... T>
class Guarded {
public:
    Guarded(std::weak_ptr<T>... owners, F fn) : owners_(std::move(owners)...), fn_(std::move(fn)) {}

    template <class... Args>
    auto operator()(Args&&... args) {
        return call(owners_, fn_, std::forward<Args>(args)...);
    }
    template <class... Args>
    auto operator()(Args&&... args) const {
        return call(owners_, fn_, std::forward<Args>(args)...);
    }

private:
    template <class G, class... Args>
    static auto call(const std::tuple<std::weak_ptr<T>...>& owners, G& fn, Args&&... args) {
        // Every owner is held for the whole call, so none can go while `fn` runs.
        const auto held = std::apply([](const auto&... weak) { return std::tuple(weak.lock()...); }, owners);
        const bool alive = std::apply([](const auto&... self) { return (... && bool(self)); }, held);
        const auto invoke = [&]() -> decltype(auto) {
            return std::apply(
                [&](const auto& first, const auto&... rest) -> decltype(auto) {
                    return detail::invokeOn(*first, fn, *rest..., std::forward<Args>(args)...);
                },
                held);
        };
        using Result = decltype(invoke());
        if constexpr (std::is_void_v<Result>) {
            if (alive) invoke();
        } else {
            if (!alive) return std::optional<std::decay_t<Result>>{};
            return std::optional<std::decay_t<Result>>{invoke()};
        }
    }

    std::tuple<std::weak_ptr<T>...> owners_;
    F fn_;
};

// A callback that runs only while its owner lives: `guard(weak_from_this(), &Service::didLoad)` or
// `guard(weak_from_this(), [](Service& self, int value) { ... })`. The owner is held strongly for the
// length of each call. A call after the owner is gone does nothing; where `fn` returns a value, the
// guarded callback returns it as an optional, empty once the owner is gone.
template <class T, class F>
Guarded<F, T> guard(std::weak_ptr<T> owner, F fn) {
    return Guarded<F, T>(std::move(owner), std::move(fn));
}

// The same for work that needs two objects: it runs only while both live, and gets both, in order,
// before its own arguments: `guard(weakController, weakPresenter, [](Controller& c, Controller& p,
// bool done) { ... })`, or a member of the first that takes the second.
template <class A, class B, class F>
Guarded<F, A, B> guard(std::weak_ptr<A> first, std::weak_ptr<B> second, F fn) {
    return Guarded<F, A, B>(std::move(first), std::move(second), std::move(fn));
}

// A guarded callback that answers `fallback` once the owner is gone, where the caller needs a plain
// value rather than an optional: `guardOr(weak_from_this(), false, &Session::isStarted)`.
template <class T, class R, class F>
auto guardOr(std::weak_ptr<T> owner, R fallback, F fn) {
    return
        [owner = std::move(owner), fallback = std::move(fallback), fn = std::move(fn)](auto&&... args) -> R {
            const auto self = owner.lock();
            if (!self) return fallback;
            return detail::invokeOn(*self, fn, std::forward<decltype(args)>(args)...);
        };
}

}  // namespace platform
