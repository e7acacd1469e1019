#include <Runtime/SerialExecutor.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/DispatchQueue.h>

#include <exception>
#include <string>

namespace platform {
namespace {

thread_local const SerialExecutor* running = nullptr;
constexpr int kBatch = 64;

}  // namespace

SerialExecutor::SerialExecutor(std::shared_ptr<Executor> target)
    : target_(target ? std::move(target) : DispatchQueue::global()) {}

void SerialExecutor::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (scheduled_) return;
        scheduled_ = true;
    }
    target_->enqueue([self = shared_from_this()] { self->drain(); });
}

bool SerialExecutor::isCurrent() const {
    return running == this;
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
