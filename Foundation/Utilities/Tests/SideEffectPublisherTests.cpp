#include "RecordingSubscriber.h"

#include <Utilities/PublisherOperators.h>
#include <Utilities/SideEffectPublisher.h>

#include <Reactive/PassthroughSubject.h>
#include <Reactive/SequencePublisher.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <string>

namespace mirevan {
namespace {

using Effect = Publishers::SideEffect<int, std::string>;
using testing::RecordingSubscriber;

class SideEffectTest : public ::testing::Test {
protected:
    Effect publisher{[this](Effect::Observer observer, std::shared_ptr<Effect::Lifetime> lifetime) {
        ++starts;
        lifetimes.push_back(lifetime);
        observer.sendNext(1);
        observer.sendNext(2);
        lifetime->setOnCancel([this] { ++cancels; });
        observer.sendCompleted();
    }};
    int starts = 0;
    int cancels = 0;
    std::vector<std::shared_ptr<Effect::Lifetime>> lifetimes;
};

TEST_F(SideEffectTest, StartsAtTheFirstNonZeroRequestAndDeliversEverything) {
    auto subscriber = std::make_shared<RecordingSubscriber<int, std::string>>();
    publisher.subscribe(subscriber);
    subscriber->subscription->request(platform::Demand::none());
    EXPECT_EQ(starts, 0);

    subscriber->subscription->request(platform::Demand::max(1));
    subscriber->subscription->request(platform::Demand::max(1));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(subscriber->values, (std::vector<int>{1, 2}));
    ASSERT_EQ(subscriber->completions.size(), 1u);
    EXPECT_EQ(cancels, 0);  // a finish does not run the cancel handler

    subscriber->subscription->cancel();
    EXPECT_EQ(cancels, 1);
}

TEST_F(SideEffectTest, EachSubscriberStartsItsOwnRun) {
    auto first = std::make_shared<RecordingSubscriber<int, std::string>>();
    auto second = std::make_shared<RecordingSubscriber<int, std::string>>();
    publisher.subscribe(first);
    publisher.subscribe(second);
    first->subscription->request(platform::Demand::unlimited());
    second->subscription->request(platform::Demand::unlimited());
    EXPECT_EQ(starts, 2);
    ASSERT_EQ(lifetimes.size(), 2u);
    EXPECT_NE(lifetimes[0], lifetimes[1]);
    first->subscription->cancel();
    second->subscription->cancel();
}

TEST_F(SideEffectTest, CancelBeforeTheFirstRequestMeansItNeverStarts) {
    auto subscriber = std::make_shared<RecordingSubscriber<int, std::string>>();
    publisher.subscribe(subscriber);
    subscriber->subscription->cancel();
    subscriber->subscription->request(platform::Demand::unlimited());
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(subscriber->values.empty());
}

template <class P>
auto collect(P publisher) {
    using T = typename P::Output;
    struct Outcome {
        std::vector<T> values;
        std::optional<bool> failed;
    };
    auto outcome = std::make_shared<Outcome>();
    auto cancellable = std::move(publisher) | platform::sink([outcome](T v) { outcome->values.push_back(v); },
                                                             [outcome](auto completion) {
                                                                 outcome->failed = completion.isFailure();
                                                             });
    return std::pair(outcome, std::move(cancellable));
}

TEST(PublisherOperatorsTest, ErrorHandling) {
    platform::PassthroughSubject<int, std::string> subject;
    std::vector<std::string> seenErrors;
    auto [outcome, cancellable] =
        collect(subject | onError([&](const std::string& e) { seenErrors.push_back(e); }) | ignoreErrors());
    subject.send(1);
    subject.send(2);
    sendError(subject, std::string("boom"));
    EXPECT_EQ(outcome->values, (std::vector<int>{1, 2}));
    EXPECT_EQ(outcome->failed, false);
    EXPECT_EQ(seenErrors, std::vector<std::string>{"boom"});
}

TEST(PublisherOperatorsTest, OptionalValues) {
    platform::PassthroughSubject<std::optional<int>, std::string> subject;
    auto [skipped, c1] = collect(subject | skipNil());
    auto [unwrapped, c2] = collect(subject | unwrap(std::string("E")));
    for (auto v :
         {std::optional<int>(), std::optional<int>(1), std::optional<int>(), std::optional<int>(2)}) {
        subject.send(v);
    }
    EXPECT_EQ(skipped->values, (std::vector<int>{1, 2}));
    EXPECT_EQ(skipped->failed, std::nullopt);
    EXPECT_TRUE(unwrapped->values.empty());
    EXPECT_EQ(unwrapped->failed, true);
}

TEST(PublisherOperatorsTest, PairsWithThePreviousValue) {
    platform::PassthroughSubject<int, platform::Never> subject;
    auto [seeded, c1] = collect(subject | withPrevious(0));
    auto [unseeded, c2] = collect(subject | withPrevious());
    subject.send(1);
    subject.send(2);
    EXPECT_EQ(seeded->values, (std::vector<WithPrevious<int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(unseeded->values, (std::vector<WithOptionalPrevious<int>>{{std::nullopt, 1}, {1, 2}}));
}

TEST(PublisherOperatorsTest, WithUnretainedDropsValuesOnceTheObjectIsGone) {
    platform::PassthroughSubject<int, platform::Never> subject;
    auto owner = std::make_shared<std::string>("owner");
    auto [outcome, cancellable] = collect(subject | withUnretained(owner) | platform::map([](auto pair) {
                                              return *pair.first + ":" + std::to_string(pair.second);
                                          }));
    subject.send(1);
    owner.reset();
    subject.send(2);
    EXPECT_EQ(outcome->values, std::vector<std::string>{"owner:1"});
}

TEST(PublisherOperatorsTest, DelayForHoldsBackOnlyMatchingValuesAndDropsSupersededOnes) {
    platform::ManualClockScope clock;
    platform::PassthroughSubject<int, platform::Never> subject;
    auto [outcome, cancellable] =
        collect(subject | delayFor(1.0, platform::Scheduler::main(), [](int v) { return v > 10; }));
    subject.send(50);
    subject.send(1);  // drops the held-back 50
    subject.send(60);
    clock->advance(1);
    EXPECT_EQ(outcome->values, (std::vector<int>{1, 60}));
}

TEST(PublisherOperatorsTest, ThenFollowsTheNextPublisherAfterAFinish) {
    platform::PassthroughSubject<platform::Never, std::string> first;
    platform::PassthroughSubject<int, std::string> next;
    auto [outcome, cancellable] = collect(first | then(next));
    next.send(0);  // not yet subscribed
    sendCompleted(first);
    next.send(7);
    EXPECT_EQ(outcome->values, std::vector<int>{7});

    platform::PassthroughSubject<platform::Never, std::string> failing;
    auto [failed, c2] = collect(failing | then(next));
    sendError(failing, std::string("no"));
    next.send(8);
    EXPECT_TRUE(failed->values.empty());
    EXPECT_EQ(failed->failed, true);
}

TEST(PublisherOperatorsTest, TruthValueLogic) {
    platform::PassthroughSubject<bool, platform::Never> a;
    platform::PassthroughSubject<bool, platform::Never> b;
    auto [both, c1] = collect(a | logicalAnd(b));
    auto [either, c2] = collect(a | logicalOr(b));
    auto [negated, c3] = collect(a | logicalNot());
    a.send(true);
    EXPECT_TRUE(both->values.empty());
    b.send(false);
    b.send(true);
    EXPECT_EQ(both->values, (std::vector<bool>{false, true}));
    EXPECT_EQ(either->values, (std::vector<bool>{true, true}));
    EXPECT_EQ(negated->values, std::vector<bool>{false});
}

TEST(PublisherOperatorsTest, DeferredPublishersAreMadeAtEachSubscription) {
    int made = 0;
    auto just = deferredJust([&] { return ++made; });
    EXPECT_EQ(made, 0);
    auto [first, c1] = collect(just);
    auto [second, c2] = collect(just);
    EXPECT_EQ(first->values, std::vector<int>{1});
    EXPECT_EQ(second->values, std::vector<int>{2});

    int fulfilled = 0;
    auto future = deferredFuture<int, std::string>([&](auto promise) {
        ++fulfilled;
        promise(platform::Result<int, std::string>::success(5));
    });
    EXPECT_EQ(fulfilled, 0);
    auto [value, c3] = collect(future);
    EXPECT_EQ(value->values, std::vector<int>{5});
    EXPECT_EQ(fulfilled, 1);
}

TEST(PublisherOperatorsTest, CombineLatestOfFive) {
    platform::PassthroughSubject<int, platform::Never> s[5];
    auto [sum, c] = collect(combineLatest5(
        s[0], s[1], s[2], s[3], s[4], [](int a, int b, int c, int d, int e) { return a + b + c + d + e; }));
    for (int i = 0; i < 5; ++i) s[i].send(i + 1);
    s[0].send(10);
    EXPECT_EQ(sum->values, (std::vector<int>{15, 24}));
}

}  // namespace
}  // namespace mirevan
