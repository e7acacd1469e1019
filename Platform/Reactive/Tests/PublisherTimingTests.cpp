#include <gtest/gtest.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include "PublisherTestSupport.h"

namespace platform {
namespace {

using test::record;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TimedValue = std::pair<double, int>;

// Records values with the manual clock's time at which they arrive.
struct Timeline {
    explicit Timeline(ManualClockScope& clock) : clock(clock) {}
    template <Publisher P>
    void follow(const P& publisher) {
        cancellable = publisher | sink(
                                      [this](auto v) {
                                          events.push_back({clock->uptime(), v});
                                      },
                                      [this](auto) { finishedAt = clock->uptime(); });
    }
    ManualClockScope& clock;
    std::vector<std::pair<double, int>> events;
    std::optional<double> finishedAt;
    AnyCancellable cancellable;
};

class PublisherTimingTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    std::shared_ptr<Scheduler> main = Scheduler::main();
};

TEST_F(PublisherTimingTests, ReceiveOnDeliversLaterOnTheMainQueueInOrder) {
    PassthroughSubject<int> subject;
    auto rec = record(subject | receiveOn(main));
    subject.send(1);
    subject.send(2);
    subject.send(Completion<Never>::finished());
    EXPECT_THAT(rec->values, IsEmpty());
    RunLoop::main()->runUntilIdle();
    EXPECT_THAT(rec->values, ElementsAre(1, 2));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST_F(PublisherTimingTests, ReceiveOnFromABackgroundQueueArrivesOnTheMainThread) {
    auto queue = std::make_shared<DispatchQueue>("test.background");
    PassthroughSubject<int> subject;
    std::vector<bool> onMain;
    auto cancellable =
        subject | receiveOn(main) | sink([&](int) { onMain.push_back(RunLoop::isMainThread()); });
    queue->sync([&] { subject.send(1); });
    RunLoop::main()->runUntilIdle();
    EXPECT_THAT(onMain, ElementsAre(true));
}

TEST_F(PublisherTimingTests, CancelledReceiveOnDropsQueuedValues) {
    PassthroughSubject<int> subject;
    std::vector<int> seen;
    auto cancellable = subject | receiveOn(main) | sink([&](int v) { seen.push_back(v); });
    subject.send(1);
    cancellable.cancel();
    RunLoop::main()->runUntilIdle();
    EXPECT_THAT(seen, IsEmpty());
}

TEST_F(PublisherTimingTests, SubscribeOnSubscribesOnTheScheduler) {
    auto queue = std::make_shared<DispatchQueue>("test.subscribe");
    std::vector<bool> subscribedOnQueue;
    auto source = Deferred([&] {
        subscribedOnQueue.push_back(queue->isCurrent());
        return Just(1);
    });
    auto rec = record(source | subscribeOn(Scheduler::queue(queue)) | receiveOn(main));
    clock->settle();
    EXPECT_THAT(subscribedOnQueue, ElementsAre(true));
    EXPECT_THAT(rec->values, ElementsAre(1));
}

TEST_F(PublisherTimingTests, DelayShiftsValuesAndTheFinishOnEveryKindOfScheduler) {
    auto queue = std::make_shared<DispatchQueue>("test.delay");
    for (const auto& scheduler :
         {main, Scheduler::immediate(), Scheduler::queue(queue), Scheduler::privateThread("thread.delay")}) {
        PassthroughSubject<int> subject;
        std::mutex mutex;  // background schedulers record on their own threads
        std::vector<TimedValue> events;
        std::optional<double> finishedAt;
        double start = clock->uptime();
        auto cancellable = subject | delay(1.0, scheduler) |
                           sink(
                               [&](int v) {
                                   std::lock_guard lock(mutex);
                                   events.push_back({clock->uptime() - start, v});
                               },
                               [&](auto) {
                                   std::lock_guard lock(mutex);
                                   finishedAt = clock->uptime() - start;
                               });
        subject.send(1);
        clock->advance(0.5);
        subject.send(2);
        subject.send(Completion<Never>::finished());
        clock->advance(2);
        std::lock_guard lock(mutex);
        EXPECT_THAT(events, ElementsAre(TimedValue{1.0, 1}, TimedValue{1.5, 2}));
        EXPECT_EQ(finishedAt, 1.5);
    }
}

TEST_F(PublisherTimingTests, CancelledDelayReleasesPendingValues) {
    PassthroughSubject<std::shared_ptr<int>> subject;
    auto value = std::make_shared<int>(1);
    std::weak_ptr<int> weak = value;
    auto cancellable = subject | delay(5, main) | sink([](auto) { FAIL(); });
    subject.send(std::move(value));
    cancellable.cancel();
    EXPECT_TRUE(weak.expired());
    clock->advance(10);
}

TEST_F(PublisherTimingTests, DebounceSendsAfterQuietPeriodAndFlushesAtFinish) {
    PassthroughSubject<int> subject;
    Timeline timeline(clock);
    timeline.follow(subject | debounce(1.0, main));
    subject.send(1);
    clock->advance(0.5);
    subject.send(2);
    clock->advance(1.0);  // 1.5: quiet since 0.5
    subject.send(3);
    clock->advance(0.2);
    subject.send(4);
    subject.send(Completion<Never>::finished());
    clock->advance(0);
    EXPECT_THAT(timeline.events, ElementsAre(TimedValue{1.5, 2}, TimedValue{1.7, 4}));
    EXPECT_EQ(timeline.finishedAt, 1.7);
}

TEST_F(PublisherTimingTests, ThrottleSendsFirstAtOnceThenOnePerWindow) {
    struct Case {
        bool latest;
        std::vector<TimedValue> expected;
    };
    for (const auto& c : {Case{true, {{0, 1}, {1, 3}, {2, 4}}}, Case{false, {{0, 1}, {1, 2}, {2, 4}}}}) {
        ManualClockScope local;
        PassthroughSubject<int> subject;
        Timeline timeline(local);
        timeline.follow(subject | throttle(1.0, main, c.latest));
        subject.send(1);
        local->advance(0);
        local->advance(0.3);
        subject.send(2);
        local->advance(0.3);
        subject.send(3);
        local->advance(0.9);  // 1.5
        subject.send(4);
        local->advance(3);
        subject.send(5);
        local->advance(0);
        EXPECT_THAT(timeline.events, ::testing::ElementsAreArray([&] {
                        auto e = c.expected;
                        e.push_back({local->uptime(), 5});
                        return e;
                    }()))
            << "latest " << c.latest;
    }
}

TEST_F(PublisherTimingTests, TimerTicksOnTheClockUntilCancelled) {
    std::vector<double> ticks;
    double start = clock->now();
    auto cancellable = timerPublisher(0.2, main) | sink([&](double now) { ticks.push_back(now - start); });
    clock->advance(0.5);
    cancellable.cancel();
    clock->advance(1);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0], 0.2, 1e-6);  // wall time near 1.7e9 s keeps about 7 decimals
    EXPECT_NEAR(ticks[1], 0.4, 1e-6);
    EXPECT_EQ(clock->pendingTimerCount(), 0u);
}

}  // namespace
}  // namespace platform
