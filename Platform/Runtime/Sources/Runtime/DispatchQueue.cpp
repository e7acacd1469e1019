#include <Runtime/DispatchQueue.h>

#include <Runtime/Clock.h>
#include <Runtime/Detail/WorkTracker.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
thread_local bool onGlobalPool = false;
}  // namespace

// The global concurrent pool: a fixed set of workers, alive for the whole run.
struct DispatchQueue::Pool {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> jobs;

    explicit Pool(unsigned workers) {
        for (unsigned i = 0; i < workers; ++i) {
            std::thread([this, i] { work(i); }).detach();
        }
    }

    void post(std::function<void()> job) {
        detail::WorkTracker::begin();
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        posted.notify_one();
    }

    void work(unsigned index) {
        onGlobalPool = true;
        const std::string name = "global-" + std::to_string(index);
        ::pthread_setname_np(::pthread_self(), name.c_str());
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                posted.wait(lock, [&] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            {
                detail::WorkTracker::Running running;
                try {
                    job();
                } catch (const std::exception& error) {
                    reportDiagnostic(DiagnosticLevel::error,
                                     std::string("Uncaught exception on the global queue: ") + error.what());
                } catch (...) {
                    reportDiagnostic(DiagnosticLevel::error,
                                     "Uncaught unknown exception on the global queue");
                }
                job = nullptr;
            }
            detail::WorkTracker::end();
        }
    }

    static Pool& shared() {
        static auto* pool = new Pool(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
        return *pool;
    }
};

DispatchQueue::DispatchQueue(std::string label) : DispatchQueue(std::move(label), Kind::serial) {}

DispatchQueue::DispatchQueue(std::string label, Kind kind) : label_(std::move(label)), kind_(kind) {
    if (kind_ == Kind::serial) thread_ = std::make_unique<Thread>(label_);
}

DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(new DispatchQueue("main", Kind::main));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(new DispatchQueue("global", Kind::concurrent));
    return *queue;
}

void DispatchQueue::async(std::function<void()> work) {
    switch (kind_) {
        case Kind::main:
            RunLoop::main()->post(std::move(work));
            break;
        case Kind::serial:
            thread_->post(std::move(work));
            break;
        case Kind::concurrent:
            Pool::shared().post(std::move(work));
            break;
    }
}

void DispatchQueue::async(std::shared_ptr<DispatchWorkItem> item) {
    async([item = std::move(item)] { item->perform(); });
}

void DispatchQueue::asyncAfter(double delaySeconds, std::function<void()> work) {
    switch (kind_) {
        case Kind::main:
            RunLoop::main()->postAfter(delaySeconds, std::move(work));
            break;
        case Kind::serial:
            thread_->runLoop()->postAfter(delaySeconds, std::move(work));
            break;
        case Kind::concurrent: {
            auto clock = Clock::shared();
            clock->schedule(clock->uptime() + delaySeconds,
                            [work = std::move(work)]() mutable { Pool::shared().post(std::move(work)); });
            break;
        }
    }
}

void DispatchQueue::asyncAfter(double delaySeconds, std::shared_ptr<DispatchWorkItem> item) {
    asyncAfter(delaySeconds, [item = std::move(item)] { item->perform(); });
}

void DispatchQueue::sync(const std::function<void()>& work) {
    if (kind_ == Kind::concurrent || isCurrent()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr error;
    async([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
    }
    if (error) std::rethrow_exception(error);
}

bool DispatchQueue::isCurrent() const {
    switch (kind_) {
        case Kind::main:
            return RunLoop::isMainThread();
        case Kind::serial:
            return thread_->isCurrent();
        case Kind::concurrent:
            return onGlobalPool;
    }
    return false;
}

}  // namespace platform
