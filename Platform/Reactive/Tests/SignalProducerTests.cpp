#include <gtest/gtest.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include "SignalTestSupport.h"

namespace platform {
namespace {

using test::recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Producer = SignalProducer<int, std::string>;

// A producer over a pipe that counts its starts and tells when its run ends.
struct Source {
    std::vector<Observer<int, std::string>> observers;
    int starts = 0;
    int ended = 0;
    Producer producer() {
        return Producer([this](Observer<int, std::string> observer, Lifetime lifetime) {
            ++starts;
            observers.push_back(observer);
            lifetime.observeEnded([this] { ++ended; });
        });
    }
    const Observer<int, std::string>& last() const { return observers.back(); }
};

TEST(SignalProducerTests, EachStartRunsTheHandlerAnew) {
    Source source;
    std::vector<std::string> a, b;
    source.producer().start(recorder<int, std::string>(a));
    source.producer().start(recorder<int, std::string>(b));
    source.observers[0].send(1);
    source.observers[1].send(2);
    source.observers[0].sendCompleted();
    EXPECT_EQ(source.starts, 2);
    EXPECT_EQ(source.ended, 1);
    EXPECT_THAT(a, ElementsAre("1", "completed"));
    EXPECT_THAT(b, ElementsAre("2"));
    source.observers[1].sendInterrupted();
}

TEST(SignalProducerTests, DisposingInterruptsEndsTheRunAndReleasesItsClosures) {
    auto resource = std::make_shared<int>(1);
    std::weak_ptr<int> weak = resource;
    std::vector<std::string> log;
    Observer<int, std::string> input;
    auto producer = Producer([&input, resource](Observer<int, std::string> observer, Lifetime lifetime) {
        input = observer;
        lifetime.observeEnded([resource] {});
    });
    auto disposable = producer.map([](int v) { return v + 1; })
                          .filter([](int) { return true; })
                          .start(recorder<int, std::string>(log));
    resource.reset();
    producer = Producer::never();
    input.send(1);
    EXPECT_FALSE(weak.expired());
    disposable->dispose();
    input.send(2);
    EXPECT_THAT(log, ElementsAre("2", "interrupted"));
    EXPECT_TRUE(weak.expired());
}

TEST(SignalProducerTests, ValueOperators) {
    auto source = Producer::values({1, 1, 2, 3, 3, 4});
    struct Case {
        const char* name;
        Producer producer;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"map", source.map([](int v) { return v * 2; }), {"2", "2", "4", "6", "6", "8", "completed"}},
        {"filter", source.filter([](int v) { return v % 2 == 1; }), {"1", "1", "3", "3", "completed"}},
        {"skipRepeats", source.skipRepeats(), {"1", "2", "3", "4", "completed"}},
        {"take", source.take(2), {"1", "1", "completed"}},
        {"take 0", source.take(0), {"completed"}},
        {"then", source.then(Producer::value(9)), {"9", "completed"}},
        {"error", Producer::error("E").map([](int v) { return v; }), {"failed:E"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> log;
        c.producer.start(recorder<int, std::string>(log));
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(SignalProducerTests, ProducersWithoutValuesChainWithThenAndRetry) {
    int attempts = 0;
    auto work = SignalProducer<Never, std::string>([&](Observer<Never, std::string> observer, Lifetime) {
        if (++attempts < 3) {
            observer.sendFailed("busy");
        } else {
            observer.sendCompleted();
        }
    });
    std::vector<std::string> log;
    work.retry(5).then(Producer::value(1)).start(recorder<int, std::string>(log));
    EXPECT_EQ(attempts, 3);
    EXPECT_THAT(log, ElementsAre("1", "completed"));
}

TEST(SignalProducerTests, TakeUntilAndTakeDuringComplete) {
    Source source;
    auto [trigger, fire] = Signal<Void>::pipe();
    std::vector<std::string> until, during;
    source.producer().takeUntil(SignalProducer<Void>(trigger)).start(recorder<int, std::string>(until));
    std::optional<Lifetime::Token> token;
    {
        auto [lifetime, t] = Lifetime::make();
        token = std::move(t);
        source.producer().takeDuring(lifetime).start(recorder<int, std::string>(during));
    }
    source.observers[0].send(1);
    source.observers[1].send(1);
    fire.send(Void{});
    token.reset();
    source.observers[0].send(2);
    source.observers[1].send(2);
    EXPECT_THAT(until, ElementsAre("1", "completed"));
    EXPECT_THAT(during, ElementsAre("1", "completed"));
    EXPECT_EQ(source.ended, 2);
}

TEST(SignalProducerTests, FlatMapStrategies) {
    struct Case {
        FlattenStrategy strategy;
        std::vector<std::string> expected;
    };
    for (const auto& c : {Case{FlattenStrategy::merge, {"a1", "b1", "a2", "b2", "completed"}},
                          Case{FlattenStrategy::concat, {"a1", "a2", "b1", "b2", "completed"}},
                          Case{FlattenStrategy::latest, {"a1", "b1", "b2", "completed"}}}) {
        auto [outer, outerInput] = Signal<std::string, std::string>::pipe();
        std::map<std::string, Observer<std::string, std::string>> inners;
        std::vector<std::string> log;
        SignalProducer<std::string, std::string>(outer)
            .flatMap(
                c.strategy,
                [&](std::string name) {
                    return SignalProducer<std::string, std::string>([&inners, name](auto observer, Lifetime) {
                        inners[name] = observer;
                        observer.send(name + "1");
                    });
                })
            .start(recorder<std::string, std::string>(log));
        outerInput.send("a");
        outerInput.send("b");
        outerInput.sendCompleted();
        inners["a"].send("a2");
        inners["a"].sendCompleted();
        inners["b"].send("b2");
        inners["b"].sendCompleted();
        EXPECT_EQ(log, c.expected) << static_cast<int>(c.strategy);
    }
}

TEST(SignalProducerTests, FlatMapInnerFailureFailsTheResultAndDisposesTheOthers) {
    Source outer, inner;
    std::vector<std::string> log;
    outer.producer()
        .flatMap(FlattenStrategy::merge, [&](int) { return inner.producer(); })
        .start(recorder<int, std::string>(log));
    outer.last().send(1);
    outer.last().send(2);
    inner.observers[0].sendFailed("E");
    EXPECT_THAT(log, ElementsAre("failed:E"));
    EXPECT_EQ(inner.ended, 2);
    EXPECT_EQ(outer.ended, 1);
}

TEST(SignalProducerTests, RetryStartsAgainAfterFailuresThenGivesUp) {
    int attempts = 0;
    auto flaky = Producer([&](Observer<int, std::string> observer, Lifetime) {
        ++attempts;
        observer.send(attempts);
        observer.sendFailed("E" + std::to_string(attempts));
    });
    std::vector<std::string> log;
    flaky.retry(2).start(recorder<int, std::string>(log));
    EXPECT_EQ(attempts, 3);
    EXPECT_THAT(log, ElementsAre("1", "2", "3", "failed:E3"));

    std::vector<std::string> recovered;
    flaky.flatMapError([](const std::string& e) { return SignalProducer<int, Never>::value(e.size()); })
        .start(recorder<int, Never>(recovered));
    EXPECT_THAT(recovered, ElementsAre("4", "2", "completed"));
}

TEST(SignalProducerTests, ReplayLazilyStartsOnceAndReplaysTheLatestValues) {
    Source source;
    auto replayed = source.producer().replayLazily(2);
    EXPECT_EQ(source.starts, 0);
    std::vector<std::string> a, b, c;
    auto da = replayed.start(recorder<int, std::string>(a));
    source.last().send(1);
    source.last().send(2);
    source.last().send(3);
    replayed.start(recorder<int, std::string>(b));
    da->dispose();
    source.last().send(4);
    source.last().sendCompleted();
    replayed.start(recorder<int, std::string>(c));
    EXPECT_EQ(source.starts, 1);
    EXPECT_THAT(a, ElementsAre("1", "2", "3", "interrupted"));
    EXPECT_THAT(b, ElementsAre("2", "3", "4", "completed"));
    EXPECT_THAT(c, ElementsAre("3", "4", "completed"));
}

TEST(SignalProducerTests, ReplayStartsAtOnceAndReplaysEverything) {
    Source source;
    auto replayed = source.producer().replay();
    EXPECT_EQ(source.starts, 1);
    source.last().send(1);
    source.last().send(2);
    std::vector<int> values;
    std::vector<std::string> log;
    replayed.subscribeNext([&](int v) { values.push_back(v); }, [&](std::string e) { log.push_back(e); },
                           [&] { log.push_back("completed"); });
    source.last().sendFailed("E");
    EXPECT_THAT(values, ElementsAre(1, 2));
    EXPECT_THAT(log, ElementsAre("E"));
}

// Callers often start a replayed producer and let go of it (flatMap drops each inner producer once
// it has started it): the run must still reach them, and nobody but the run ends it.
TEST(SignalProducerTests, ReplayedRunOutlivesItsProducerAndItsObservers) {
    for (const bool lazily : {false, true}) {
        SCOPED_TRACE(lazily ? "replayLazily" : "replay");
        Source source;
        std::vector<std::string> flattened;
        Producer::value(0)
            .flatMap(
                FlattenStrategy::concat,
                [&](int) { return lazily ? source.producer().replayLazily(1) : source.producer().replay(); })
            .start(recorder<int, std::string>(flattened));
        source.last().send(1);
        source.last().sendCompleted();
        EXPECT_THAT(flattened, ElementsAre("1", "completed"));

        auto kept = lazily ? source.producer().replayLazily(1) : source.producer().replay();
        std::vector<std::string> left, late;
        kept.start(recorder<int, std::string>(left))->dispose();
        EXPECT_EQ(source.ended, 1);  // the second run goes on without observers
        source.last().send(2);
        source.last().sendCompleted();
        kept.start(recorder<int, std::string>(late));
        EXPECT_THAT(left, ElementsAre("interrupted"));
        EXPECT_THAT(late, ElementsAre("2", "completed"));
        EXPECT_EQ(source.starts, 2);
    }
}

// Nothing is kept once the run has ended, or has let go of its observer without ending, and the
// producer is gone: not even when an observer holds the producer until the end.
TEST(SignalProducerTests, ReplayKeepsNothingOnceItsRunAndProducerAreGone) {
    using Shared = SignalProducer<std::shared_ptr<int>, std::string>;
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "run ends" : "run lets go");
        Observer<std::shared_ptr<int>, std::string> run;
        std::weak_ptr<int> sent;
        bool completed = false;
        {
            auto replayed = Shared([&](auto observer, Lifetime) { run = observer; }).replay();
            if (ends) {
                replayed.start([keep = replayed, &completed](auto event) {
                    completed = event.kind() == Event<std::shared_ptr<int>, std::string>::Kind::completed;
                });
            }
            auto value = std::make_shared<int>(1);
            sent = value;
            run.send(value);
        }
        EXPECT_FALSE(sent.expired());  // still waits for later observers
        if (ends) {
            run.sendCompleted();
        } else {
            run = {};
        }
        EXPECT_EQ(completed, ends);
        EXPECT_TRUE(sent.expired());
    }
}

TEST(SignalProducerTests, BlockSubscriptionIgnoresInterruption) {
    Source source;
    std::vector<std::string> log;
    auto disposable = source.producer().subscribeNextCompleted(
        [&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("completed"); });
    source.last().send(1);
    disposable->dispose();
    source.last().send(2);
    EXPECT_THAT(log, ElementsAre("1"));
    EXPECT_EQ(source.ended, 1);
}

TEST(SignalProducerTests, EventHooksRunInOrderBeforeEventsPassOn) {
    Source source;
    std::vector<std::string> log;
    auto disposable = source.producer()
                          .on({.starting = [&] { log.push_back("starting"); },
                               .started = [&] { log.push_back("started"); },
                               .value = [&](int v) { log.push_back("value " + std::to_string(v)); },
                               .interrupted = [&] { log.push_back("interrupted"); },
                               .terminated = [&] { log.push_back("terminated"); },
                               .disposed = [&] { log.push_back("disposed"); }})
                          .start(recorder<int, std::string>(log));
    source.last().send(1);
    disposable->dispose();
    EXPECT_THAT(log, ElementsAre("starting", "started", "value 1", "1", "interrupted", "interrupted",
                                 "terminated", "disposed"));
}

class SignalProducerSchedulingTests : public ::testing::Test {
protected:
    ManualClockScope clock;
};

TEST_F(SignalProducerSchedulingTests, ObserveOnDeliversOnTheMainQueueInOrder) {
    auto queue = std::make_shared<DispatchQueue>("test.producer");
    Source source;
    std::vector<std::string> log;
    std::vector<bool> onMain;
    source.producer()
        .startOn(Scheduler::queue(queue))
        .observeOn(Scheduler::main())
        .on({.value = [&](int) { onMain.push_back(RunLoop::isMainThread()); }})
        .start(recorder<int, std::string>(log));
    clock->settle();
    ASSERT_EQ(source.starts, 1);
    queue->sync([&] {
        source.last().send(1);
        source.last().send(2);
        source.last().sendCompleted();
    });
    EXPECT_THAT(log, IsEmpty());
    RunLoop::main()->runUntilIdle();
    EXPECT_THAT(log, ElementsAre("1", "2", "completed"));
    EXPECT_THAT(onMain, ElementsAre(true, true));
}

TEST_F(SignalProducerSchedulingTests, DelayShiftsValuesAndCompletionButNotFailure) {
    Source source;
    std::vector<std::string> log;
    source.producer().delay(2, Scheduler::main()).start([&](Event<int, std::string> e) {
        log.push_back(test::describe(e) + "@" + std::to_string(static_cast<int>(clock->uptime())));
    });
    source.last().send(1);
    clock->advance(1);
    source.last().send(2);
    source.last().sendCompleted();
    clock->advance(5);
    EXPECT_THAT(log, ElementsAre("1@2", "2@3", "completed@3"));

    std::vector<std::string> failed;
    source.producer().delay(2, Scheduler::main()).start(recorder<int, std::string>(failed));
    source.last().send(1);
    source.last().sendFailed("E");
    clock->advance(5);
    EXPECT_THAT(failed, ElementsAre("failed:E"));
}

TEST_F(SignalProducerSchedulingTests, PrivateThreadSchedulerRunsWorkInOrderOnItsThread) {
    auto scheduler = Scheduler::privateThread("thread.test");
    std::vector<int> order;
    std::vector<bool> onThread;
    for (int i = 0; i < 3; ++i) {
        scheduler->schedule([&, i] {
            order.push_back(i);
            onThread.push_back(scheduler->isCurrent());
        });
    }
    clock->settle();
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
    EXPECT_THAT(onThread, ElementsAre(true, true, true));
}

}  // namespace
}  // namespace platform
