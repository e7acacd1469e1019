#include <Runtime/RunLoop.h>

#include <Runtime/Clock.h>
#include <Runtime/Detail/WorkTracker.h>
#include <Runtime/Diagnostics.h>

#include <sys/syscall.h>
#include <unistd.h>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace platform {
namespace {

struct ThreadLoop {
    std::shared_ptr<RunLoop> loop;
    bool lazy = false;
    ~ThreadLoop();
};

thread_local ThreadLoop currentLoop;

}  // namespace

RunLoop::RunLoop(bool tracked) : tracked_(tracked) {}

RunLoop::~RunLoop() {
    close();
}

std::shared_ptr<RunLoop> RunLoop::main() {
    static auto* instance = [] {
        auto* loop = new std::shared_ptr<RunLoop>(new RunLoop(false));  // lives for the whole run
        return loop;
    }();
    return *instance;
}

bool RunLoop::isMainThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

std::shared_ptr<RunLoop> RunLoop::current() {
    if (currentLoop.loop) return currentLoop.loop;
    if (isMainThread()) return main();
    currentLoop.loop = std::shared_ptr<RunLoop>(new RunLoop(false));
    currentLoop.loop->bindToCurrentThread();
    currentLoop.lazy = true;
    return currentLoop.loop;
}

ThreadLoop::~ThreadLoop() {
    if (loop && lazy) {
        loop->close();  // posts to the loop of a thread that ended are dropped from now on
    }
}

void RunLoop::bindToCurrentThread() {
    std::lock_guard lock(mutex_);
    owner_ = std::this_thread::get_id();
    currentLoop.loop = shared_from_this();
}

bool RunLoop::isCurrent() const {
    if (this == main().get()) return isMainThread();
    std::lock_guard lock(mutex_);
    return owner_ == std::this_thread::get_id();
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void RunLoop::post(std::function<void()> work) {
    if (!work) return;
    {
        std::unique_lock lock(mutex_);
        if (closed_) {
            lock.unlock();
            work = nullptr;  // dropped outside the lock: its captures may post again
            return;
        }
        if (tracked_) detail::WorkTracker::begin();
        items_.push_back(Item{nextSequence_++, std::move(work)});
    }
    posted_.notify_all();
    if (!tracked_) detail::WorkTracker::poke();
}

void RunLoop::postAfter(double delaySeconds, std::function<void()> work) {
    auto clock = Clock::shared();
    std::weak_ptr<RunLoop> weak = shared_from_this();
    clock->schedule(clock->uptime() + delaySeconds, [weak, work = std::move(work)]() mutable {
        if (auto loop = weak.lock()) loop->post(std::move(work));
    });
}

void RunLoop::close() {
    std::deque<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(items_);
    }
    if (tracked_ && !dropped.empty()) detail::WorkTracker::end(dropped.size());
}

void RunLoop::execute(std::function<void()>& work) {
    {
        std::optional<detail::WorkTracker::Running> running;
        if (tracked_) running.emplace();
        try {
            work();
        } catch (const std::exception& error) {
            reportDiagnostic(DiagnosticLevel::error,
                             std::string("Uncaught exception in a run loop block: ") + error.what());
        } catch (...) {
            reportDiagnostic(DiagnosticLevel::error, "Uncaught unknown exception in a run loop block");
        }
        work = nullptr;
    }
    if (tracked_) detail::WorkTracker::end();
}

bool RunLoop::runTurn() {
    std::uint64_t boundary;
    {
        std::lock_guard lock(mutex_);
        boundary = nextSequence_;
    }
    bool ran = false;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_ || items_.empty() || items_.front().sequence >= boundary) break;
            work = std::move(items_.front().work);
            items_.pop_front();
        }
        ran = true;
        execute(work);
    }
    return ran;
}

bool RunLoop::runOnce() {
    return runTurn();
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        ++runDepth_;
    }
    for (;;) {
        runTurn();
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [&] { return stopRequested_ || !items_.empty(); });
        if (stopRequested_) {
            stopRequested_ = false;
            --runDepth_;
            return;
        }
    }
}

bool RunLoop::runUntil(const std::function<bool()>& predicate) {
    return runUntil(predicate, std::numeric_limits<double>::infinity());
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    // The predicate may be made true by another thread without posting here, so waits are short.
    constexpr auto kRecheck = std::chrono::milliseconds(2);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (predicate()) return true;
        // The guard holds while turns keep running too: work that posts itself again and again
        // must end the wait, not spin it for ever.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
            timeoutSeconds) {
            return predicate();
        }
        if (runTurn()) continue;
        std::unique_lock lock(mutex_);
        if (items_.empty()) posted_.wait_for(lock, kRecheck);
    }
}

void RunLoop::runUntilIdle() {
    while (runTurn()) {
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        if (runDepth_ == 0) return;
        stopRequested_ = true;
    }
    posted_.notify_all();
}

}  // namespace platform
