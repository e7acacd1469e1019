#include "Mirevan/Services/Background/BackgroundTask.h"
#include "Mirevan/Services/Background/TaskScheduler.h"

#include <Reactive/MutableProperty.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <thread>

using namespace mirevan;

namespace {

// A task that answers each run with the next outcome of its list.
class ScriptedTask : public ScheduledTask {
public:
    ScriptedTask(std::string name, std::vector<ScheduledTaskOutcome> outcomes)
        : name_(std::move(name)), outcomes_(std::move(outcomes)) {}
    std::string name() const override { return name_; }
    bool isRunning() const override { return false; }
    void run(std::function<void(ScheduledTaskOutcome)> completion) override {
        runTimes.push_back(platform::Clock::shared()->uptime());
        completion(outcomes_.at(runTimes.size() - 1));
    }
    std::vector<double> runTimes;

private:
    std::string name_;
    std::vector<ScheduledTaskOutcome> outcomes_;
};

TEST(TaskSchedulerTests, tasksRunAfterTheirDelayOrAtEachConnectionUntilFinished) {
    platform::ManualClockScope clock;
    platform::MutableProperty<QZSyncState> state{QZSyncState::connected};
    auto scheduler = TaskScheduler::make(state.producer());
    auto task = std::make_shared<ScriptedTask>(
        "sync", std::vector<ScheduledTaskOutcome>{ScheduledTaskOutcome::postponed(),
                                                  ScheduledTaskOutcome::retryAfter(5),
                                                  ScheduledTaskOutcome::finished()});
    int completions = 0;
    scheduler->add(task, [&] { ++completions; });
    scheduler->add(std::make_shared<ScriptedTask>("sync", std::vector<ScheduledTaskOutcome>{}),
                   [] {});  // same name: dropped
    clock->advance(1);
    EXPECT_TRUE(task->runTimes.empty());  // added while connected: waits for the next connection

    state.setValue(QZSyncState::connecting);
    state.setValue(QZSyncState::connected);
    clock->advance(0);
    ASSERT_EQ(task->runTimes.size(), 1u);  // postponed

    state.setValue(QZSyncState::idle);
    state.setValue(QZSyncState::connected);
    clock->advance(0);
    ASSERT_EQ(task->runTimes.size(), 2u);  // asks for a retry in 5 s
    state.setValue(QZSyncState::idle);
    state.setValue(QZSyncState::connected);  // already scheduled: no second run
    clock->advance(4.9);
    EXPECT_EQ(task->runTimes.size(), 2u);
    clock->advance(0.2);
    ASSERT_EQ(task->runTimes.size(), 3u);
    EXPECT_DOUBLE_EQ(task->runTimes[2] - task->runTimes[1], 5);
    EXPECT_EQ(completions, 1);

    state.setValue(QZSyncState::idle);
    state.setValue(QZSyncState::connected);
    clock->advance(10);
    EXPECT_EQ(task->runTimes.size(), 3u);  // removed once finished
}

}  // namespace

namespace {

class RecordingApplication : public BackgroundTaskApplication {
public:
    Identifier beginBackgroundTask(std::function<void()> expirationHandler) override {
        expire = std::move(expirationHandler);
        return 7;
    }
    void endBackgroundTask(Identifier identifier) override { ended.push_back(identifier); }
    std::function<void()> expire;
    std::vector<Identifier> ended;
};

TEST(BackgroundTaskTests, endsThePlatformTaskOnceOnTheMainThread) {
    auto application = std::make_shared<RecordingApplication>();
    auto task = BackgroundTask::begin("loadFile(from:to:unzip:completion:)", application);
    std::thread([task] { task->end(); }).join();
    EXPECT_TRUE(application->ended.empty());  // handed to the main queue
    platform::RunLoop::main()->runUntilIdle();
    application->expire();
    task->end();
    EXPECT_EQ(application->ended, std::vector<BackgroundTaskApplication::Identifier>{7});
}

}  // namespace
