#include <Runtime/Continuation.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>
#include <Runtime/TaskGroup.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

Task<int> immediately(int value) {
    co_return value;
}

Task<long> sumOfSynchronousAwaits(int count) {
    long sum = 0;
    for (int i = 0; i < count; ++i) sum += co_await immediately(1);
    co_return sum;
}

Task<int> failing() {
    throw TimeoutError("inner failure");
    co_return 0;
}

Task<std::string> catchesChildError() {
    try {
        co_await failing();
    } catch (const TimeoutError& error) {
        co_return error.message();
    }
    co_return "no error";
}

Task<void> sleepThenRecord(double seconds, std::vector<double>* woke) {
    co_await sleep(seconds);
    woke->push_back(Clock::shared()->uptime());
}

Task<std::string> sleepOrReportCancellation(double seconds) {
    try {
        co_await sleep(seconds);
        co_return "slept";
    } catch (const CancellationError&) {
        co_return "cancelled at " + std::to_string(static_cast<int>(Clock::shared()->uptime()));
    }
}

Task<bool> cancelledFlagAfterSleep() {
    try {
        co_await sleep(10);
    } catch (const CancellationError&) {
    }
    co_return isCancelled();
}

Task<void> sleepThenMark(Task<void> sleeping, bool* woke) {
    co_await std::move(sleeping);
    *woke = true;
}

Task<int> sleepFor(double seconds, int value) {
    co_await sleep(seconds);
    co_return value;
}

Task<int> timed(double limit, double duration) {
    co_return co_await withTimeout(limit, sleepFor(duration, 7));
}

}  // namespace

Task<int> awaitTwice(Task<int>* task) {
    co_await *task;
    co_return co_await *task;
}

TEST(TaskTests, AwaitsValuesAndPassesErrorsUp) {
    EXPECT_EQ(blockingWait(immediately(42)), 42);
    auto once = immediately(1);
    EXPECT_THROW(blockingWait(awaitTwice(&once)), Error);
    EXPECT_EQ(blockingWait(catchesChildError()), "inner failure");
    EXPECT_THROW(blockingWait(failing()), TimeoutError);
}

TEST(TaskTests, AMillionSynchronousAwaitsDoNotGrowTheStack) {
    EXPECT_EQ(blockingWait(sumOfSynchronousAwaits(1'000'000)), 1'000'000);
}

TEST(TaskTests, TaskIsLazyUntilStartedAndRunsOnItsExecutor) {
    auto task = immediately(5);
    EXPECT_FALSE(task.isStarted());
    task.start(DispatchQueue::main());
    EXPECT_FALSE(task.isDone());
    RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(task.result(), 5);
}

TEST(TaskTests, SleepsWakeInDeadlineOrderUnderTheManualClock) {
    ManualClockScope scope;
    std::vector<double> woke;
    auto late = sleepThenRecord(3, &woke).start(DispatchQueue::main());
    auto early = sleepThenRecord(1.5, &woke).start(DispatchQueue::main());
    auto onPool = sleepThenRecord(2, &woke).start();
    RunLoop::main()->runUntilIdle();
    scope->advance(2.9);
    EXPECT_EQ(woke, (std::vector<double>{1.5, 2}));
    scope->advance(0.1);
    EXPECT_EQ(woke, (std::vector<double>{1.5, 2, 3}));
    EXPECT_TRUE(late.isDone() && early.isDone() && onPool.isDone());
}

TEST(TaskTests, SleepDurationsAreWholeNanosecondsAndOddValuesDoNotWait) {
    struct Case {
        const char* name;
        Task<void> (*make)();
        bool wokeAtOnce;
        double wakesAt;  // when it does not wake at once; infinity: only cancellation ends it
    };
    const Case cases[] = {
        {"zero", [] { return sleep(0.0); }, true, 0},
        {"negative", [] { return sleep(-1.0); }, true, 0},
        {"NaN", [] { return sleep(std::nan("")); }, true, 0},
        {"below a nanosecond", [] { return sleep(0.9e-9); }, true, 0},
        {"one and a half seconds", [] { return sleep(1.5); }, false, 1.5},
        {"whole seconds", [] { return sleep(2); }, false, 2},
        {"nanoseconds", [] { return sleepNanoseconds(1'500'000'000); }, false, 1.5},
        {"infinite", [] { return sleep(INFINITY); }, false, INFINITY},
    };
    for (const auto& c : cases) {
        ManualClockScope scope;
        bool woke = false;
        auto task = sleepThenMark(c.make(), &woke).start(DispatchQueue::main());
        RunLoop::main()->runUntilIdle();
        EXPECT_EQ(woke, c.wokeAtOnce) << c.name;
        if (c.wokeAtOnce) continue;
        scope->advance(c.wakesAt == INFINITY ? 1e12 : c.wakesAt - 1e-6);
        EXPECT_FALSE(woke) << c.name;
        if (c.wakesAt == INFINITY) {
            task.cancel();
            scope->advance(0);
            EXPECT_THROW(task.result(), CancellationError) << c.name;
            continue;
        }
        scope->advance(2e-6);
        EXPECT_TRUE(woke) << c.name;
    }
}

TEST(TaskTests, CancellationEndsASleepAtOnceAndStaysVisible) {
    ManualClockScope scope;
    auto task = sleepOrReportCancellation(100).start(DispatchQueue::main());
    scope->advance(2);
    task.cancel();
    RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(task.result(), "cancelled at 2");
    EXPECT_EQ(scope->pendingTimerCount(), 0u);

    auto cancelledBeforeStart = cancelledFlagAfterSleep();
    cancelledBeforeStart.cancel();
    cancelledBeforeStart.start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(cancelledBeforeStart.result());
}

TEST(TaskTests, WithTimeoutReturnsTheValueInTimeOrThrowsAndCancels) {
    struct Case {
        double limit;
        double duration;
        bool timesOut;
    };
    for (auto c : {Case{1, 0.1, false}, Case{1, 5, true}, Case{1, 1, true}}) {
        ManualClockScope scope;
        auto task = timed(c.limit, c.duration).start(DispatchQueue::main());
        scope->advance(10);
        ASSERT_TRUE(task.isDone());
        if (c.timesOut) {
            EXPECT_THROW(task.result(), TimeoutError) << c.duration;
            EXPECT_EQ(scope->pendingTimerCount(), 0u) << "the operation's sleep was cancelled";
        } else {
            EXPECT_EQ(task.result(), 7);
        }
    }
}

namespace {

Task<std::string> guardedSleep(double seconds, std::vector<std::string>* events) {
    try {
        co_await withTaskCancellationHandler(sleep(seconds), [events] { events->push_back("handler"); });
        co_return "slept";
    } catch (const CancellationError&) {
        co_return "cancelled";
    }
}

Task<int> awaitStarted(Task<int>* started) {
    co_return co_await *started + 1;
}

Task<TaskPriority> priorityOfChild() {
    TaskGroup<TaskPriority> group;
    group.add([]() -> Task<TaskPriority> { co_return currentPriority(); }());
    auto priority = co_await group.next();
    co_return *priority;
}

}  // namespace

TEST(TaskTests, CancellationHandlerRunsOnceWhenTheTaskIsCancelledAndNotAfterItEnds) {
    ManualClockScope scope;
    std::vector<std::string> events;
    auto cancelled = guardedSleep(10, &events).start(DispatchQueue::main());
    scope->advance(1);
    cancelled.cancel();
    cancelled.cancel();
    scope->advance(0);
    EXPECT_EQ(cancelled.result(), "cancelled");
    EXPECT_EQ(events, std::vector<std::string>{"handler"});

    events.clear();
    auto finished = guardedSleep(1, &events).start(DispatchQueue::main());
    scope->advance(1);
    finished.cancel();
    EXPECT_EQ(finished.result(), "slept");
    EXPECT_TRUE(events.empty());

    auto early = guardedSleep(1, &events);
    early.cancel();
    early.start(DispatchQueue::main());
    scope->advance(0);
    EXPECT_EQ(early.result(), "cancelled");
    EXPECT_EQ(events, std::vector<std::string>{"handler"});
}

// A handler that stops the work (as a transfer's does) may make the work answer at once, from its
// own thread: the await inside must already have ended as cancelled by then.
TEST(TaskTests, CancellingEndsTheInnerAwaitBeforeTheOuterHandlerStopsTheWork) {
    ManualClockScope scope;
    auto pending = std::make_shared<std::optional<Continuation<int>>>();
    auto work = withTaskCancellationHandler(
        withContinuation<int>([pending](Continuation<int> c) { *pending = c; }), [pending] {
            if (*pending) (*pending)->resumeThrowing(Error("stopped"));
        });
    auto task = std::move(work).start(DispatchQueue::main());
    scope->advance(0);
    ASSERT_TRUE(pending->has_value());
    task.cancel();
    scope->advance(0);
    ASSERT_TRUE(task.isDone());
    EXPECT_THROW(task.result(), CancellationError);
}

TEST(TaskTests, AStartedTaskCanBeAwaitedByAnotherAndCarriesItsPriority) {
    ManualClockScope scope;
    auto started = sleepFor(2, 41).start(DispatchQueue::global(), TaskPriority::high);
    auto waiter = awaitStarted(&started).start(DispatchQueue::main());
    scope->advance(1);
    EXPECT_FALSE(waiter.isDone());
    scope->advance(1);
    EXPECT_EQ(waiter.result(), 42);

    for (auto priority : {TaskPriority::background, TaskPriority::userInitiated}) {
        auto task = priorityOfChild().start(DispatchQueue::main(), priority);
        scope->advance(0);
        EXPECT_EQ(task.result(), priority);
    }
}

namespace {

Task<int> awaitCallback(std::function<void(Continuation<int>)> body) {
    co_return co_await withContinuation<int>(std::move(body));
}

}  // namespace

TEST(ContinuationTests, ResumesOnceAndReportsMisuse) {
    std::vector<std::string> reports;
    setDiagnosticSink([&](DiagnosticLevel, std::string_view message) { reports.emplace_back(message); });

    std::optional<Continuation<int>> saved;
    auto task = awaitCallback([&](Continuation<int> c) { saved = c; }).start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(task.isDone());
    saved->resume(1);
    saved->resume(2);
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(task.result(), 1);
    EXPECT_EQ(reports, std::vector<std::string>{"A continuation was resumed more than once"});

    reports.clear();
    auto dropped = awaitCallback([](Continuation<int>) {}).start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    EXPECT_THROW(dropped.result(), Error);
    EXPECT_EQ(reports, std::vector<std::string>{"A continuation was dropped without being resumed"});

    reports.clear();
    saved.reset();
    auto cancelled = awaitCallback([&](Continuation<int> c) { saved = c; }).start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    cancelled.cancel();
    RunLoop::main()->runUntilIdle();
    EXPECT_THROW(cancelled.result(), CancellationError);
    EXPECT_TRUE(saved->isCancelled());
    saved->resume(3);  // the callback arriving late is not a misuse
    saved.reset();
    EXPECT_TRUE(reports.empty());

    auto thrown = awaitCallback([](Continuation<int> c) {
                      c.resumeThrowing(TimeoutError());
                  }).start(DispatchQueue::main());
    auto bodyThrew =
        awaitCallback([](Continuation<int>) { throw TimeoutError(); }).start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    EXPECT_THROW(thrown.result(), TimeoutError);
    EXPECT_THROW(bodyThrew.result(), TimeoutError);
    EXPECT_TRUE(reports.empty());
    setDiagnosticSink(nullptr);
}

TEST(ContinuationTests, ResumeAndCancelRacingFromOtherThreadsEndEachTaskExactlyOnce) {
    std::atomic<int> reports{0};
    setDiagnosticSink([&](DiagnosticLevel, std::string_view) { ++reports; });
    constexpr int kTasks = 200;
    std::vector<Task<int>> tasks;
    for (int i = 0; i < kTasks; ++i) {
        tasks.push_back(awaitCallback(
            [i](Continuation<int> c) { DispatchQueue::global()->async([c, i] { c.resume(i); }); }));
        tasks.back().start();
    }
    std::atomic<int> cancels{0};
    for (int i = 0; i < kTasks; i += 2) {
        DispatchQueue::global()->async([task = &tasks[i], &cancels] {
            task->cancel();
            ++cancels;
        });
    }
    ASSERT_TRUE(RunLoop::main()->runUntil(
        [&] {
            return cancels.load() == kTasks / 2 &&
                   std::all_of(tasks.begin(), tasks.end(), [](auto& t) { return t.isDone(); });
        },
        30));
    for (int i = 0; i < kTasks; ++i) {
        try {
            EXPECT_EQ(tasks[i].result(), i);
        } catch (const CancellationError&) {
            EXPECT_EQ(i % 2, 0) << "only cancelled tasks end cancelled";
        }
    }
    setDiagnosticSink(nullptr);
    EXPECT_EQ(reports.load(), 0);
}
