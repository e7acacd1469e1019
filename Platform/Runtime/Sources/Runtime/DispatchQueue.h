#pragma once

#include <Runtime/DispatchWorkItem.h>
#include <Runtime/Executor.h>
#include <Runtime/Guard.h>

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Thread;

// A queue of blocks. `main()` runs them on the main run loop; queues made with
// `std::make_shared<DispatchQueue>(label)` are serial, each on a thread of its own; `global()` is a
// concurrent pool. Blocks of one serial queue run one at a time in the order they were added.
// Destroying a serial queue runs the blocks already added; blocks of asyncAfter still waiting for
// their time are dropped. The global pool has as many threads as cores (2 to 8): its blocks must not
// wait for other global work (actors and started tasks run there too).
class DispatchQueue : public Executor, public std::enable_shared_from_this<DispatchQueue> {
public:
    explicit DispatchQueue(std::string label);
    ~DispatchQueue() override;
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global();

    void async(std::function<void()> work);
    void async(std::shared_ptr<DispatchWorkItem> item);
    // Runs `fn` on the queue if `owner` still lives by then (see `guard`).
    template <class T, class F>
    void async(std::weak_ptr<T> owner, F fn) {
        async(std::function<void()>(guard(std::move(owner), std::move(fn))));
    }
    // Adds `work` once `delaySeconds` have passed on Clock::shared().
    void asyncAfter(double delaySeconds, std::function<void()> work);
    void asyncAfter(double delaySeconds, std::shared_ptr<DispatchWorkItem> item);
    template <class T, class F>
    void asyncAfter(double delaySeconds, std::weak_ptr<T> owner, F fn) {
        asyncAfter(delaySeconds, std::function<void()>(guard(std::move(owner), std::move(fn))));
    }
    // Runs `work` on the queue and waits for it; its exception reaches the caller. Called from the
    // queue itself (or on the global pool) it runs in place instead of deadlocking.
    void sync(const std::function<void()>& work);

    const std::string& label() const { return label_; }
    bool isCurrent() const override;
    void enqueue(std::function<void()> job) override { async(std::move(job)); }

private:
    enum class Kind { main, serial, concurrent };
    struct Pool;
    DispatchQueue(std::string label, Kind kind);

    std::string label_;
    Kind kind_;
    std::unique_ptr<Thread> thread_;  // serial queues only
};

}  // namespace platform
