#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// A per-thread loop of posted blocks, run in the order they were posted. Timers are set on the
// platform Clock and post their work here when they fire. The main run loop belongs to the process's
// main thread (in tests, the test thread). Any thread may post; only the owning thread runs the loop.
class RunLoop : public std::enable_shared_from_this<RunLoop> {
public:
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static std::shared_ptr<RunLoop> main();
    // The loop of the calling thread (created on first use for threads that have none).
    static std::shared_ptr<RunLoop> current();
    static bool isMainThread();

    void post(std::function<void()> work);
    // Posts `work` once `delaySeconds` have passed on Clock::shared().
    void postAfter(double delaySeconds, std::function<void()> work);

    // Runs until stop() is called from inside the loop (or from another thread while it runs).
    void run();
    // Runs one turn: the blocks that were posted before it began (blocks they post wait for the next
    // turn). Does not wait. Returns whether anything ran.
    bool runOnce();
    // Runs turns, waiting for posts, until `predicate` holds (it may also be made true by another
    // thread). Returns true when it does.
    bool runUntil(const std::function<bool()>& predicate);
    // The same with a guard of `timeoutSeconds` of real time, so a test cannot hang for ever even
    // under a manual clock. Returns false when the time ran out first.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);
    // Runs turns until nothing is posted; timers in the future are not waited for.
    void runUntilIdle();
    // Ends the innermost run() after the block that is running.
    void stop();

    bool isCurrent() const;
    std::size_t pendingCount() const;

    // Drops what is pending and every later post; called when the owning thread ends.
    void close();

private:
    friend class Thread;
    struct Item {
        std::uint64_t sequence;
        std::function<void()> work;
    };

    explicit RunLoop(bool tracked);
    void bindToCurrentThread();
    bool runTurn();
    void execute(std::function<void()>& work);

    const bool tracked_;  // background loops are waited for by the manual clock
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Item> items_;
    std::uint64_t nextSequence_ = 0;
    std::thread::id owner_;
    int runDepth_ = 0;
    bool stopRequested_ = false;
    bool closed_ = false;
};

}  // namespace platform
