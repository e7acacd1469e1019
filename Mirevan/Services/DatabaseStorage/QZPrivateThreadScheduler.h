#pragma once

#include <Reactive/Scheduler.h>

#include <memory>
#include <string>

namespace mirevan {

// A serial scheduler on a private thread of its own, with its own run loop, named "thread.<suffix>".
class QZPrivateThreadScheduler : public platform::Scheduler {
public:
    explicit QZPrivateThreadScheduler(const std::string& suffix);

    // The shared default one ("thread.default").
    static std::shared_ptr<QZPrivateThreadScheduler> defaultScheduler();

    void schedule(std::function<void()> work) override { thread_->schedule(std::move(work)); }
    std::shared_ptr<platform::Cancellable> scheduleAfter(double seconds,
                                                         std::function<void()> work) override {
        return thread_->scheduleAfter(seconds, std::move(work));
    }
    bool isCurrent() const override { return thread_->isCurrent(); }

private:
    std::shared_ptr<platform::Scheduler> thread_;
};

}  // namespace mirevan
