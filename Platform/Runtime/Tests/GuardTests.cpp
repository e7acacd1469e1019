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
