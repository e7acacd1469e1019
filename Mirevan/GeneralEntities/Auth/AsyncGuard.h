#pragma once

#include <Runtime/Actor.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>

namespace mirevan {

namespace detail {
template <class Owner, class Argument>
platform::Task<void> runOnMainWhileAlive(std::weak_ptr<Owner> weak,
                                         std::function<platform::Task<void>(Owner&, Argument)> body,
                                         Argument argument) {
    co_await platform::MainActor::isolated();
    auto owner = weak.lock();
    if (!owner) co_return;
    auto running = body(*owner, std::move(argument));
    co_await std::move(running);
}
}  // namespace detail

// The asynchronous form of platform::guard: an awaited callback that runs `body` on the main actor
// while the owner lives (holding it until the body ends) and does nothing once it is gone. The body
// and argument live in the awaited task's own frame, so the callback may be destroyed meanwhile.
template <class Argument, class Owner>
std::function<platform::Task<void>(Argument)> guardAsync(
    std::weak_ptr<Owner> weak, std::function<platform::Task<void>(Owner&, Argument)> body) {
    return [weak = std::move(weak), body = std::move(body)](Argument argument) {
        return detail::runOnMainWhileAlive<Owner, Argument>(weak, body, std::move(argument));
    };
}

// Runs an asynchronous action of `owner` and keeps the owner alive until it ends: a screen's running
// action may outlast the screen (and the model the screen held).
template <class Owner>
platform::Task<void> runHolding(std::shared_ptr<Owner> owner, platform::Task<void> (Owner::*action)()) {
    auto running = ((*owner).*action)();
    co_await std::move(running);
}

}  // namespace mirevan
