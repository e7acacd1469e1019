#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/ManualClock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Base : std::enable_shared_from_this<Base> {
    virtual ~Base() = default;
};

struct Counter : Base {
    int calls = 0;
    std::string last;
    void bump() { ++calls; }
    void take(std::string text) { last = std::move(text); }
    int doubled(int value) const { return value * 2; }
};

TEST(GuardTests, CallsWhileTheOwnerLivesAndNothingAfter) {
    auto counter = std::make_shared<Counter>();
    auto bump = platform::guard(std::weak_ptr<Counter>(counter), &Counter::bump);
    auto take = platform::guard(std::weak_ptr<Counter>(counter),
                                [](Counter& self, const std::string& text) { self.take(text + "!"); });
    bump();
    take("hi");
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->last, "hi!");

    std::weak_ptr<Counter> watch = counter;
    counter.reset();
    bump();  // must not touch freed memory (the sanitizer build checks)
    take("late");
    EXPECT_TRUE(watch.expired());
}

TEST(GuardTests, ValuesComeBackAsOptionalsEmptyOnceTheOwnerIsGone) {
    auto counter = std::make_shared<Counter>();
    auto doubled = platform::guard(std::weak_ptr<Counter>(counter), &Counter::doubled);
    EXPECT_EQ(doubled(21), std::optional<int>(42));
    counter.reset();
    EXPECT_EQ(doubled(21), std::nullopt);
}

TEST(GuardTests, AFallbackStandsInForTheAnswerOnceTheOwnerIsGone) {
    auto counter = std::make_shared<Counter>();
    auto doubled = platform::guardOr(std::weak_ptr<Counter>(counter), -1, &Counter::doubled);
    auto named = platform::guardOr(std::weak_ptr<Counter>(counter), std::string("gone"),
                                   [](Counter& self) { return "calls " + std::to_string(self.calls); });
    EXPECT_EQ(doubled(21), 42);
    EXPECT_EQ(named(), "calls 0");
    counter.reset();
    EXPECT_EQ(doubled(21), -1);
    EXPECT_EQ(named(), "gone");
    EXPECT_EQ(named(), "gone");  // the fallback is answered again, not moved out
}

TEST(GuardTests, MembersOfADerivedClassWorkThroughTheBaseWeakPointer) {
    auto counter = std::make_shared<Counter>();
    auto bump = platform::guard(counter->weak_from_this(), &Counter::bump);
    bump();
    EXPECT_EQ(counter->calls, 1);
}

struct Pair {
    std::shared_ptr<Counter> first = std::make_shared<Counter>();
    std::shared_ptr<Counter> second = std::make_shared<Counter>();
};

TEST(GuardTests, WorkOnTwoOwnersRunsOnlyWhileBothLive) {
    const auto make = [](const Pair& pair) {
        return platform::guard(std::weak_ptr<Counter>(pair.first), std::weak_ptr<Counter>(pair.second),
                               [](Counter& first, Counter& second, const std::string& text) {
                                   first.take(text);
                                   second.bump();
                                   return first.calls + second.calls;
                               });
    };
    Pair both;
    auto call = make(both);
    EXPECT_EQ(call("hi"), std::optional<int>(1));
    EXPECT_EQ(both.first->last, "hi");
    EXPECT_EQ(both.second->calls, 1);

    for (const bool dropFirst : {true, false}) {
        Pair pair;
        auto late = make(pair);
        const auto survivor = dropFirst ? pair.second : pair.first;
        (dropFirst ? pair.first : pair.second).reset();
        pair = {nullptr, nullptr};
        EXPECT_EQ(late("late"), std::nullopt) << (dropFirst ? "first gone" : "second gone");
        EXPECT_EQ(survivor->calls, 0);
        EXPECT_EQ(survivor->last, "");
    }
}

TEST(GuardTests, AMemberOfTheFirstOwnerTakesTheSecond) {
    struct Parent {
        int children = 0;
        void adopt(Counter& child, int weight) { children += weight + child.calls; }
    };
    auto parent = std::make_shared<Parent>();
    auto child = std::make_shared<Counter>();
    child->calls = 10;
    auto adopt =
        platform::guard(std::weak_ptr<Parent>(parent), std::weak_ptr<Counter>(child), &Parent::adopt);
    adopt(1);
    EXPECT_EQ(parent->children, 11);
    child.reset();
    adopt(1);
    EXPECT_EQ(parent->children, 11);
}

TEST(GuardTests, QueuedWorkRunsOnlyIfTheOwnerStillLivesWhenItsTurnComes) {
    platform::ManualClockScope clock;
    auto kept = std::make_shared<Counter>();
    auto dropped = std::make_shared<Counter>();
    std::weak_ptr<Counter> droppedWatch = dropped;
    platform::DispatchQueue::main()->async(std::weak_ptr<Counter>(kept), &Counter::bump);
    platform::DispatchQueue::main()->asyncAfter(1, std::weak_ptr<Counter>(dropped), &Counter::bump);
    dropped.reset();  // the queue must not keep it alive
    EXPECT_TRUE(droppedWatch.expired());
    clock->advance(1);
    EXPECT_EQ(kept->calls, 1);
}

}  // namespace
