#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "PublisherTestSupport.h"

namespace platform {
namespace {

using test::record;
using test::TestError;
using ::testing::ElementsAre;

TEST(DemandTests, CountsSaturateAtUnlimited) {
    EXPECT_EQ(Demand::max(2) + Demand::max(3), Demand::max(5));
    EXPECT_TRUE((Demand::max(2) + Demand::unlimited()).isUnlimited());
    Demand d = Demand::max(1);
    d -= 5;
    EXPECT_TRUE(d.isNone());
    Demand u = Demand::unlimited();
    u -= 5;
    EXPECT_TRUE(u.isUnlimited());
}

TEST(PublisherDemandTests, SequenceSendsOnlyWhatIsAskedFor) {
    auto rec = record(publisherOf<int>({1, 2, 3, 4}), Demand::max(2));
    EXPECT_THAT(rec->values, ElementsAre(1, 2));
    EXPECT_TRUE(rec->completions.empty());
    rec->request(Demand::max(1));
    EXPECT_THAT(rec->values, ElementsAre(1, 2, 3));
    rec->request(Demand::max(5));
    EXPECT_THAT(rec->values, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(PublisherDemandTests, DemandReturnedFromReceiveIsAdded) {
    auto rec = record(publisherOf<int>({1, 2, 3}), Demand::max(1), Demand::max(1));
    EXPECT_THAT(rec->values, ElementsAre(1, 2, 3));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(PublisherDemandTests, FilterAsksUpstreamForReplacementsOfDroppedValues) {
    auto rec = record(publisherOf<int>({1, 2, 3, 4, 5, 6}) | filter([](int v) { return v % 2 == 0; }),
                      Demand::max(2));
    EXPECT_THAT(rec->values, ElementsAre(2, 4));
    rec->request(Demand::max(1));
    EXPECT_THAT(rec->values, ElementsAre(2, 4, 6));
}

TEST(PublisherDemandTests, SubjectDropsValuesForSubscribersWithoutDemand) {
    PassthroughSubject<int> subject;
    auto rec = record(subject, Demand::max(1));
    subject.send(1);
    subject.send(2);
    rec->request(Demand::max(1));
    subject.send(3);
    EXPECT_THAT(rec->values, ElementsAre(1, 3));
}

TEST(PublisherDemandTests, CurrentValueSubjectOwesOnlyTheLatestValue) {
    CurrentValueSubject<int> subject(0);
    auto rec = record(subject, Demand::none());
    subject.send(1);
    subject.send(2);
    EXPECT_TRUE(rec->values.empty());
    rec->request(Demand::max(5));
    EXPECT_THAT(rec->values, ElementsAre(2));
    subject.send(3);
    EXPECT_THAT(rec->values, ElementsAre(2, 3));
}

TEST(SubjectTests, DeliversSynchronouslyToEverySubscriberInOrder) {
    PassthroughSubject<int, TestError> subject;
    std::vector<std::string> log;
    auto a = subject | sink([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = subject | sink([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.send(1);
    EXPECT_THAT(log, ElementsAre("a1", "b1"));
    subject.send(Completion<TestError>::failure({7}));
    subject.send(2);
    auto late = record(subject);
    EXPECT_THAT(late->completions, ElementsAre("failure"));
    EXPECT_EQ(late->errors.at(0).code, 7);
    EXPECT_THAT(log, ElementsAre("a1", "b1"));
}

TEST(SubjectTests, CurrentValueSubjectStartsWithItsValue) {
    CurrentValueSubject<std::string> subject("a");
    subject.send("b");
    auto rec = record(subject);
    subject.setValue("c");
    EXPECT_THAT(rec->values, ElementsAre("b", "c"));
    EXPECT_EQ(subject.value(), "c");
}

TEST(SubjectTests, CancelledSubscriptionLeavesTheSubjectAndReleasesTheChain) {
    PassthroughSubject<int> subject;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> weak = captured;
    std::vector<int> seen;
    auto cancellable =
        subject | map([captured](int v) { return v + *captured; }) | sink([&](int v) { seen.push_back(v); });
    captured.reset();
    subject.send(1);
    EXPECT_EQ(subject.subscriberCount(), 1u);
    EXPECT_FALSE(weak.expired());
    cancellable.cancel();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(subject.subscriberCount(), 0u);
    subject.send(2);
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST(SubjectTests, SinkMayCancelItselfWhileHandlingAValue) {
    PassthroughSubject<int> subject;
    std::vector<int> seen;
    AnyCancellable cancellable;
    cancellable = subject | sink([&](int v) {
                      seen.push_back(v);
                      cancellable.cancel();
                  });
    subject.send(1);
    subject.send(2);
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST(SubjectTests, SendingFromManyThreadsDeliversEveryValueOneAtATime) {
    PassthroughSubject<int> subject;
    std::vector<int> seen;  // not synchronised: the subject hands values over one at a time
    auto cancellable = subject | map([](int v) { return v * 2; }) | sink([&](int v) { seen.push_back(v); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 1; i <= 1000; ++i) subject.send(i);
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(seen.size(), 4000u);
    EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), 0L), 4L * 2 * 500500);
}

TEST(CancellableTests, DestroyingTheCancellableOrItsSetCancels) {
    PassthroughSubject<int> subject;
    int count = 0;
    {
        CancellableSet set;
        (subject | sink([&](int) { ++count; })).store(set);
        subject.send(1);
        {
            auto scoped = subject | sink([&](int) { count += 10; });
            subject.send(2);
        }
        subject.send(3);
    }
    subject.send(4);
    EXPECT_EQ(count, 1 + 1 + 10 + 1);
}

TEST(BasicPublisherTests, JustEmptyAndFailEndAsTheySay) {
    auto just = record(Just(5));
    EXPECT_THAT(just->values, ElementsAre(5));
    EXPECT_THAT(just->completions, ElementsAre("finished"));

    auto empty = record(Empty<int, TestError>(), Demand::none());
    EXPECT_THAT(empty->completions, ElementsAre("finished"));

    auto fail = record(Fail<int, TestError>({3}), Demand::none());
    EXPECT_THAT(fail->completions, ElementsAre("failure"));
    EXPECT_EQ(fail->errors.at(0).code, 3);
}

TEST(BasicPublisherTests, FutureRunsOnceAndReplaysItsResultToLateSubscribers) {
    int runs = 0;
    Future<int, TestError>::Promise promise;
    Future<int, TestError> future([&](auto p) {
        ++runs;
        promise = p;
    });
    auto early = record(future);
    EXPECT_TRUE(early->values.empty());
    promise(Result<int, TestError>::success(4));
    promise(Result<int, TestError>::success(5));
    auto late = record(future, Demand::none());
    EXPECT_TRUE(late->values.empty());
    late->request(Demand::max(1));
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(early->values, ElementsAre(4));
    EXPECT_THAT(late->values, ElementsAre(4));
    EXPECT_THAT(late->completions, ElementsAre("finished"));
}

TEST(BasicPublisherTests, DeferredMakesAPublisherPerSubscriber) {
    int made = 0;
    Deferred deferred([&] { return Just(++made); });
    EXPECT_EQ(made, 0);
    auto a = record(deferred);
    auto b = record(deferred);
    EXPECT_THAT(a->values, ElementsAre(1));
    EXPECT_THAT(b->values, ElementsAre(2));
}

}  // namespace
}  // namespace platform
