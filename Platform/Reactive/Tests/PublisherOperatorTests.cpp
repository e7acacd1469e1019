#include <gtest/gtest.h>

#include <stdexcept>

#include "PublisherTestSupport.h"

namespace platform {
namespace {

using test::record;
using test::TestError;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TransformOperatorTests, ValueOperatorsOnOneSequence) {
    auto source = publisherOf<int>({1, 1, 2, 3, 3, 3, 4});
    EXPECT_THAT(record(source | map([](int v) { return v * 10; }))->values,
                ElementsAre(10, 10, 20, 30, 30, 30, 40));
    EXPECT_THAT(
        record(source | compactMap([](int v) { return v % 2 ? std::optional<int>(v) : std::nullopt; }))
            ->values,
        ElementsAre(1, 1, 3, 3, 3));
    EXPECT_THAT(record(source | removeDuplicates())->values, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(record(source | removeDuplicates([](int a, int b) { return b - a <= 1; }))->values,
                ElementsAre(1, 3));
    EXPECT_THAT(record(source | scan(0, [](int sum, int v) { return sum + v; }))->values,
                ElementsAre(1, 2, 4, 7, 10, 13, 17));
    EXPECT_THAT(record(source | dropFirst(5))->values, ElementsAre(3, 4));
    EXPECT_THAT(record(source | first([](int v) { return v > 2; }))->values, ElementsAre(3));
}

TEST(TransformOperatorTests, TryMapTurnsAThrowIntoTheFailureAndStopsTheUpstream) {
    PassthroughSubject<int> subject;
    auto rec = record(subject | tryMap([](int v) {
                          if (v == 2) throw std::runtime_error("two");
                          return v;
                      }));
    subject.send(1);
    subject.send(2);
    subject.send(3);
    EXPECT_THAT(rec->values, ElementsAre(1));
    ASSERT_THAT(rec->completions, ElementsAre("failure"));
    EXPECT_THROW(std::rethrow_exception(rec->errors.at(0)), std::runtime_error);
    EXPECT_EQ(subject.subscriberCount(), 0u);
}

TEST(TransformOperatorTests, PrefixAndFirstFinishAndCancelTheUpstream) {
    PassthroughSubject<int> subject;
    auto prefixed = record(subject | prefix(2));
    auto firstOnly = record(subject | first());
    subject.send(1);
    subject.send(2);
    subject.send(3);
    EXPECT_THAT(prefixed->values, ElementsAre(1, 2));
    EXPECT_THAT(prefixed->completions, ElementsAre("finished"));
    EXPECT_THAT(firstOnly->values, ElementsAre(1));
    EXPECT_THAT(firstOnly->completions, ElementsAre("finished"));
    EXPECT_EQ(subject.subscriberCount(), 0u);

    auto none = record(subject | prefix(0));
    EXPECT_THAT(none->completions, ElementsAre("finished"));
}

TEST(TransformOperatorTests, HandleEventsSeesEveryKindOfEvent) {
    PassthroughSubject<int, TestError> subject;
    std::vector<std::string> log;
    auto cancellable =
        subject |
        handleEvents<int, TestError>({.receiveSubscription = [&] { log.push_back("subscribed"); },
                                      .receiveOutput = [&](int v) { log.push_back(std::to_string(v)); },
                                      .receiveCompletion = [&](auto&) { log.push_back("completion"); },
                                      .receiveCancel = [&] { log.push_back("cancel"); },
                                      .receiveRequest = [&](Demand) { log.push_back("request"); }}) |
        sink([](int) {});
    subject.send(1);
    cancellable.cancel();
    cancellable.cancel();
    EXPECT_THAT(log, ElementsAre("subscribed", "request", "1", "cancel"));
}

TEST(ErrorOperatorTests, CatchSwitchesToTheRecoveryPublisherWithTheOutstandingDemand) {
    PassthroughSubject<int, TestError> subject;
    auto rec = record(subject | catchError([](const TestError& e) {
                          return publisherOf<int>({e.code, e.code + 1, e.code + 2});
                      }),
                      Demand::max(3));
    subject.send(1);
    subject.send(Completion<TestError>::failure({10}));
    EXPECT_THAT(rec->values, ElementsAre(1, 10, 11));
    rec->request(Demand::max(1));
    EXPECT_THAT(rec->values, ElementsAre(1, 10, 11, 12));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(ErrorOperatorTests, ReplaceErrorAndMapError) {
    PassthroughSubject<int, TestError> subject;
    auto replaced = record(subject | replaceError(-1));
    auto mapped = record(subject | mapError([](const TestError& e) { return std::to_string(e.code); }));
    subject.send(1);
    subject.send(Completion<TestError>::failure({5}));
    EXPECT_THAT(replaced->values, ElementsAre(1, -1));
    EXPECT_THAT(replaced->completions, ElementsAre("finished"));
    EXPECT_THAT(mapped->errors, ElementsAre("5"));
}

TEST(FlatMapOperatorTests, MaxPublishersLimitsHowManyInnerPublishersRun) {
    PassthroughSubject<int> outer;
    std::vector<PassthroughSubject<int>> inners(3);
    std::vector<int> started;
    auto rec = record(outer | flatMap(1, [&](int i) {
                          started.push_back(i);
                          return AnyPublisher<int>(inners[i]);
                      }));
    outer.send(0);
    outer.send(1);  // no demand for a second inner publisher yet: dropped by the subject
    EXPECT_THAT(started, ElementsAre(0));
    inners[0].send(100);
    inners[0].send(Completion<Never>::finished());
    outer.send(2);
    inners[2].send(200);
    EXPECT_THAT(started, ElementsAre(0, 2));
    EXPECT_THAT(rec->values, ElementsAre(100, 200));
    outer.send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, IsEmpty());
    inners[2].send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(FlatMapOperatorTests, InnerFailureEndsEverything) {
    PassthroughSubject<int, TestError> outer;
    PassthroughSubject<int, TestError> a, b;
    auto rec = record(outer | flatMap([&](int i) { return AnyPublisher<int, TestError>(i == 0 ? a : b); }));
    outer.send(0);
    outer.send(1);
    a.send(Completion<TestError>::failure({1}));
    b.send(2);
    EXPECT_THAT(rec->completions, ElementsAre("failure"));
    EXPECT_THAT(rec->values, IsEmpty());
    EXPECT_EQ(outer.subscriberCount() + b.subscriberCount(), 0u);
}

TEST(FlatMapOperatorTests, SwitchToLatestCancelsThePreviousInnerPublisher) {
    PassthroughSubject<AnyPublisher<int>> outer;
    PassthroughSubject<int> a, b;
    auto rec = record(outer | switchToLatest());
    outer.send(AnyPublisher<int>(a));
    a.send(1);
    outer.send(AnyPublisher<int>(b));
    EXPECT_EQ(a.subscriberCount(), 0u);
    a.send(2);
    b.send(3);
    outer.send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, IsEmpty());
    b.send(Completion<Never>::finished());
    EXPECT_THAT(rec->values, ElementsAre(1, 3));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(FlatMapOperatorTests, MergeInterleavesAndFinishesWhenAllHaveFinished) {
    PassthroughSubject<int> a, b, c;
    auto rec = record(merge(a, b) | mergeWith(c));
    a.send(1);
    c.send(3);
    b.send(2);
    a.send(Completion<Never>::finished());
    b.send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, IsEmpty());
    c.send(Completion<Never>::finished());
    EXPECT_THAT(rec->values, ElementsAre(1, 3, 2));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(FlatMapOperatorTests, CancellingAComposedChainReleasesEveryStage) {
    PassthroughSubject<int> outer;
    PassthroughSubject<int> inner;
    CurrentValueSubject<int> other(0);
    auto captured = std::make_shared<int>(1);
    std::weak_ptr<int> weak = captured;
    std::vector<int> seen;
    auto cancellable =
        combineLatest(outer | flatMap([inner, captured](int) { return AnyPublisher<int>(inner); }), other) |
        map([captured](std::tuple<int, int> t) { return std::get<0>(t) + std::get<1>(t); }) |
        sink([&](int v) { seen.push_back(v); });
    captured.reset();
    outer.send(1);
    inner.send(5);
    EXPECT_THAT(seen, ElementsAre(5));
    cancellable.cancel();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(outer.subscriberCount() + inner.subscriberCount() + other.subscriberCount(), 0u);
}

TEST(FlatMapOperatorTests, PrependAndAppendConcatenateInOrder) {
    PassthroughSubject<int> subject;
    auto rec = record(subject | prepend(1, 2) | append(9));
    subject.send(3);
    subject.send(Completion<Never>::finished());
    EXPECT_THAT(rec->values, ElementsAre(1, 2, 3, 9));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(TransformOperatorTests, PrefixUntilOutputFromStopsAtTheTriggersFirstValue) {
    PassthroughSubject<int> subject;
    PassthroughSubject<Void> stop;
    auto rec = record(subject | prefixUntilOutputFrom(stop));
    subject.send(1);
    stop.send();
    subject.send(2);
    EXPECT_THAT(rec->values, ElementsAre(1));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
    EXPECT_EQ(subject.subscriberCount() + stop.subscriberCount(), 0u);
}

TEST(CombiningOperatorTests, CombineLatestWaitsForAllThenSendsOnEveryChange) {
    PassthroughSubject<int> a;
    PassthroughSubject<std::string> b;
    CurrentValueSubject<bool> c(true);
    auto rec = record(combineLatest(a, b, c));
    a.send(1);
    a.send(2);
    EXPECT_THAT(rec->values, IsEmpty());
    b.send("x");
    c.send(false);
    a.send(3);
    EXPECT_THAT(rec->values,
                ElementsAre(std::tuple(2, "x", true), std::tuple(2, "x", false), std::tuple(3, "x", false)));
    a.send(Completion<Never>::finished());
    b.send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, IsEmpty());
    c.send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(CombiningOperatorTests, CombineLatestOfAListKeepsListOrder) {
    std::vector<PassthroughSubject<int>> subjects(3);
    std::vector<AnyPublisher<int>> publishers(subjects.begin(), subjects.end());
    auto rec = record(combineLatest(publishers));
    subjects[2].send(3);
    subjects[0].send(1);
    subjects[1].send(2);
    subjects[0].send(10);
    EXPECT_THAT(rec->values, ElementsAre(std::vector{1, 2, 3}, std::vector{10, 2, 3}));

    auto empty = record(combineLatest(std::vector<AnyPublisher<int>>{}));
    EXPECT_THAT(empty->values, ElementsAre(std::vector<int>{}));
    EXPECT_THAT(empty->completions, ElementsAre("finished"));
}

TEST(CombiningOperatorTests, CombineLatestFailureCancelsTheOthers) {
    PassthroughSubject<int, TestError> a, b;
    auto rec = record(combineLatest(a, b));
    a.send(Completion<TestError>::failure({2}));
    EXPECT_THAT(rec->completions, ElementsAre("failure"));
    EXPECT_EQ(b.subscriberCount(), 0u);
}

TEST(CombiningOperatorTests, ZipPairsValuesByPositionAndEndsWhenOneRunsOut) {
    PassthroughSubject<int> a;
    PassthroughSubject<char> b;
    auto rec = record(zip(a, b));
    a.send(1);
    a.send(2);
    b.send('x');
    a.send(Completion<Never>::finished());
    EXPECT_THAT(rec->completions, IsEmpty());
    b.send('y');
    EXPECT_THAT(rec->values, ElementsAre(std::tuple(1, 'x'), std::tuple(2, 'y')));
    EXPECT_THAT(rec->completions, ElementsAre("finished"));
}

TEST(ShareOperatorTests, OneUpstreamSubscriptionWhileAnyoneListens) {
    int subscriptions = 0;
    PassthroughSubject<int> subject;
    auto shared = Deferred([&] {
                      ++subscriptions;
                      return subject;
                  }) |
                  share();
    std::vector<int> a, b;
    auto ca = shared | sink([&](int v) { a.push_back(v); });
    auto cb = shared | sink([&](int v) { b.push_back(v); });
    subject.send(1);
    ca.cancel();
    subject.send(2);
    cb.cancel();
    EXPECT_EQ(subject.subscriberCount(), 0u);
    auto again = shared | sink([&](int v) { a.push_back(v); });
    subject.send(3);
    EXPECT_EQ(subscriptions, 2);
    EXPECT_THAT(a, ElementsAre(1, 3));
    EXPECT_THAT(b, ElementsAre(1, 2));
}

struct Counter : ObservableObject {
    Published<int> count{this, 0};
    int plain = 0;
};

TEST(PublishedTests, SendsWillChangeThenTheNewValueBeforeStoringIt) {
    Counter counter;
    std::vector<std::string> log;
    auto willChange = counter.objectWillChange | sink([&](Void) {
                          log.push_back("will change, now " + std::to_string(*counter.count));
                      });
    auto values =
        counter.count.publisher() | sink([&](int v) {
            log.push_back("value " + std::to_string(v) + ", stored " + std::to_string(*counter.count));
        });
    counter.count = 5;
    EXPECT_EQ(*counter.count, 5);
    EXPECT_THAT(log, ElementsAre("value 0, stored 0", "will change, now 0", "value 5, stored 0"));
}

TEST(PublishedTests, AssignWritesIntoAnObjectHeldWeakly) {
    auto counter = std::make_shared<Counter>();
    PassthroughSubject<int> subject;
    auto cancellable = subject | assign(&Counter::plain, std::weak_ptr<Counter>(counter));
    subject.send(4);
    EXPECT_EQ(counter->plain, 4);
    std::weak_ptr<Counter> weak = counter;
    counter.reset();
    EXPECT_TRUE(weak.expired());
    subject.send(5);
}

TEST(PublishedTests, AssignToAFieldLastsAsLongAsTheField) {
    PassthroughSubject<int> subject;
    {
        Counter counter;
        std::vector<Void> changes;
        auto watch = counter.objectWillChange | sink([&](Void v) { changes.push_back(v); });
        subject | assign(counter.count);
        subject.send(3);
        EXPECT_EQ(*counter.count, 3);
        EXPECT_EQ(changes.size(), 1u);
        EXPECT_EQ(subject.subscriberCount(), 1u);
    }
    EXPECT_EQ(subject.subscriberCount(), 0u);
}

}  // namespace
}  // namespace platform
