#include <Reactive/Scheduler.h>

#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <Reactive/Detail/ScheduledWork.h>

#include <algorithm>

namespace platform {
namespace {

class ImmediateScheduler final : public Scheduler {
public:
    void schedule(std::function<void()> work) override { work(); }
    std::shared_ptr<Cancellable> scheduleAfter(double seconds, std::function<void()> work) override {
        auto clock = Clock::shared();
        auto item = std::make_shared<detail::ScheduledWork>(std::move(work));
        TimerId id = clock->schedule(clock->uptime() + std::max(0.0, seconds), [item] { item->run(); });
        return std::make_shared<TimerCancel>(clock, id, item);
    }
    bool isCurrent() const override { return true; }

private:
    struct TimerCancel : Cancellable {
        TimerCancel(std::shared_ptr<Clock> clock, TimerId id, std::shared_ptr<detail::ScheduledWork> item)
            : clock(std::move(clock)), id(id), item(std::move(item)) {}
        void cancel() override {
            item->cancel();
            clock->cancel(id);
        }
        std::shared_ptr<Clock> clock;
        TimerId id;
        std::shared_ptr<detail::ScheduledWork> item;
    };
};

class QueueScheduler final : public Scheduler {
public:
    explicit QueueScheduler(std::shared_ptr<DispatchQueue> queue) : queue_(std::move(queue)) {}
    void schedule(std::function<void()> work) override { queue_->async(std::move(work)); }
    std::shared_ptr<Cancellable> scheduleAfter(double seconds, std::function<void()> work) override {
        auto item = std::make_shared<detail::ScheduledWork>(std::move(work));
        queue_->asyncAfter(seconds, [item] { item->run(); });
        return item;
    }
    bool isCurrent() const override { return queue_->isCurrent(); }

private:
    std::shared_ptr<DispatchQueue> queue_;
};

class RunLoopScheduler final : public Scheduler {
public:
    RunLoopScheduler(std::shared_ptr<RunLoop> loop, std::unique_ptr<Thread> thread)
        : thread_(std::move(thread)), loop_(std::move(loop)) {}
    void schedule(std::function<void()> work) override { loop_->post(std::move(work)); }
    std::shared_ptr<Cancellable> scheduleAfter(double seconds, std::function<void()> work) override {
        auto item = std::make_shared<detail::ScheduledWork>(std::move(work));
        loop_->postAfter(seconds, [item] { item->run(); });
        return item;
    }
    bool isCurrent() const override { return loop_->isCurrent(); }

private:
    std::unique_ptr<Thread> thread_;  // owned for privateThread() schedulers
    std::shared_ptr<RunLoop> loop_;
};

}  // namespace

double Scheduler::now() const {
    return Clock::shared()->uptime();
}

std::shared_ptr<Scheduler> Scheduler::immediate() {
    static const auto scheduler = std::make_shared<ImmediateScheduler>();
    return scheduler;
}

std::shared_ptr<Scheduler> Scheduler::main() {
    static const auto scheduler = std::make_shared<QueueScheduler>(DispatchQueue::main());
    return scheduler;
}

std::shared_ptr<Scheduler> Scheduler::queue(std::shared_ptr<DispatchQueue> queue) {
    return std::make_shared<QueueScheduler>(std::move(queue));
}

std::shared_ptr<Scheduler> Scheduler::runLoop(std::shared_ptr<RunLoop> loop) {
    return std::make_shared<RunLoopScheduler>(std::move(loop), nullptr);
}

std::shared_ptr<Scheduler> Scheduler::privateThread(std::string name) {
    auto thread = std::make_unique<Thread>(std::move(name));
    auto loop = thread->runLoop();
    return std::make_shared<RunLoopScheduler>(std::move(loop), std::move(thread));
}

}  // namespace platform
