#pragma once

#include <Runtime/DispatchQueue.h>
#include <Runtime/SerialExecutor.h>
#include <Runtime/Task.h>

#include <memory>

namespace platform {

// An object whose state only its own serial executor touches. Each async method starts with
// `co_await isolated();`: from there on the method runs on the actor, one job at a time, and comes back
// to the actor after every await. Methods interleave only at their awaits, so state read before an
// await may have changed after it. Callers go on on their own executor when the method returns.
//
//   class Counter : public platform::Actor {
//   public:
//       platform::Task<int> increment() { co_await isolated(); co_return ++value_; }
//   private:
//       int value_ = 0;
//   };
class Actor {
public:
    Actor() : executor_(std::make_shared<SerialExecutor>()) {}
    // Runs on a given serial executor, such as a named DispatchQueue.
    explicit Actor(std::shared_ptr<Executor> executor) : executor_(std::move(executor)) {}
    virtual ~Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    const std::shared_ptr<Executor>& executor() const { return executor_; }
    SwitchTo isolated() const { return switchTo(executor_); }
    // Whether the calling code runs on this actor right now.
    bool isIsolated() const { return executor_->isCurrent(); }

private:
    std::shared_ptr<Executor> executor_;
};

// The actor of the main thread: its executor is the main queue.
class MainActor final : public Actor {
public:
    static const std::shared_ptr<MainActor>& shared() {
        static auto* instance = new std::shared_ptr<MainActor>(new MainActor);
        return *instance;
    }
    // `co_await MainActor::isolated();` moves the calling task onto the main thread.
    static SwitchTo isolated() { return switchTo(DispatchQueue::main()); }
    static bool isIsolated() { return DispatchQueue::main()->isCurrent(); }

private:
    MainActor() : Actor(DispatchQueue::main()) {}
};

}  // namespace platform
