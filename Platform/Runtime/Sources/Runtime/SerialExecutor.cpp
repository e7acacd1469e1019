#include <Runtime/SerialExecutor.h>

#include <Runtime/Detail/WorkTracker.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/InPlaceResumption.h>

#include <exception>
#include <string>

namespace platform {
namespace {

thread_local const SerialExecutor* running = nullptr;
constexpr int kBatch = 64;
// Coroutines resumed in place nest on the calling thread's stack (an actor calling an actor calling
// an actor...); past this depth they go through the pool, which starts on a fresh stack.
thread_local int resumedInPlace = 0;
constexpr int kMaximumInPlaceDepth = 16;
thread_local int inPlaceScopes = 0;

}  // namespace

// What goes on in place is tracked work, as it would be on the pool: a manual clock's settle waits
// for it, so a test never moves the clock while a resumed task is still scheduling its next timer.
InPlaceResumption::InPlaceResumption() {
    detail::WorkTracker::begin();
    ++inPlaceScopes;
}

InPlaceResumption::~InPlaceResumption() {
    --inPlaceScopes;
    detail::WorkTracker::end();
}

SerialExecutor::SerialExecutor(std::shared_ptr<Executor> target)
    : target_(target ? std::move(target) : DispatchQueue::global()),
      runsAnywhere_(target_ == DispatchQueue::global()) {}

void SerialExecutor::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (scheduled_) return;
        scheduled_ = true;
    }
    if (runsAnywhere_ && inPlaceScopes > 0 && resumedInPlace < kMaximumInPlaceDepth) {
        // Idle, so the queue holds just this job (and any that come in while it runs): drain here.
        const auto self = shared_from_this();
        ++resumedInPlace;
        drain();
        --resumedInPlace;
        return;
    }
    target_->enqueue([self = shared_from_this()] { self->drain(); });
}

bool SerialExecutor::isCurrent() const {
    return running == this;
}

bool SerialExecutor::resumeHereIfIdle(std::coroutine_handle<> coroutine) {
    if (!runsAnywhere_ || resumedInPlace >= kMaximumInPlaceDepth) return false;
    {
        std::lock_guard lock(mutex_);
        // A job running (maybe further up this very stack) or waiting keeps its place: no reentry,
        // no overtaking.
        if (scheduled_) return false;
        scheduled_ = true;
    }
    const auto self = shared_from_this();  // the coroutine may end, and free its hold on us, in there
    const auto* previous = running;
    running = this;
    ++resumedInPlace;
    coroutine.resume();
    --resumedInPlace;
    running = previous;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) {
            scheduled_ = false;
            return true;
        }
    }
    // Jobs came in meanwhile (from other threads, or from the coroutine itself): they run as usual.
    target_->enqueue([self] { self->drain(); });
    return true;
}

void SerialExecutor::drain() {
    const auto* previous = running;
    running = this;
    for (int i = 0; i < kBatch; ++i) {
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                scheduled_ = false;
                running = previous;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& error) {
            reportDiagnostic(DiagnosticLevel::error,
                             std::string("Uncaught exception in a serial executor job: ") + error.what());
        } catch (...) {
            reportDiagnostic(DiagnosticLevel::error, "Uncaught unknown exception in a serial executor job");
        }
    }
    running = previous;
    target_->enqueue([self = shared_from_this()] { self->drain(); });
}

}  // namespace platform
