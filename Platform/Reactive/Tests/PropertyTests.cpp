#include <gtest/gtest.h>

#include <thread>

#include "SignalTestSupport.h"

namespace platform {
namespace {

using test::recorder;
using ::testing::ElementsAre;

TEST(PropertyTests, ProducerSendsTheCurrentValueThenChangesAndSignalOnlyChanges) {
    std::vector<std::string> fromProducer, fromSignal;
    MutableProperty<int> property(1);
    property.producer().start(recorder<int, Never>(fromProducer));
    property.signal().observe(recorder<int, Never>(fromSignal));
    property.setValue(2);
    property.modify([](int& v) { v *= 10; });
    EXPECT_EQ(property.value(), 20);
    EXPECT_THAT(fromProducer, ElementsAre("1", "2", "20"));
    EXPECT_THAT(fromSignal, ElementsAre("2", "20"));
}

TEST(PropertyTests, ObserversCompleteWhenThePropertyGoes) {
    std::vector<std::string> log;
    SignalProducer<int> producer = SignalProducer<int>::never();
    {
        MutableProperty<int> property(1);
        producer = property.producer();
        producer.start(recorder<int, Never>(log));
    }
    producer.start(recorder<int, Never>(log));
    EXPECT_THAT(log, ElementsAre("1", "completed", "completed"));
}

TEST(PropertyTests, SetFromManyThreadsKeepsEveryChangeInOrderOfStoring) {
    std::vector<int> seen;
    MutableProperty<int> property(0);
    auto disposable = property.producer().startWithValues([&](int v) { seen.push_back(v); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) property.modify([](int& v) { ++v; });
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(seen.size(), 2001u);
    for (int i = 0; i <= 2000; ++i) ASSERT_EQ(seen[i], i);
    disposable->dispose();
}

TEST(PropertyTests, ReadOnlyPropertiesFollowTheirSources) {
    std::vector<std::string> log;
    MutableProperty<int> source(2);
    Property<int> view(source);
    Property<std::string> mapped = view.map([](int v) { return std::string(v, '*'); });
    auto [signal, input] = Signal<int>::pipe();
    Property<int> following(0, signal);
    Property<int> constant(7);

    source.setValue(3);
    input.send(5);
    EXPECT_EQ(view.value(), 3);
    EXPECT_EQ(mapped.value(), "***");
    EXPECT_EQ(following.value(), 5);
    EXPECT_EQ(constant.value(), 7);

    mapped.producer().start(recorder<std::string, Never>(log));
    source.setValue(1);
    EXPECT_THAT(log, ElementsAre("***", "*"));
}

TEST(PropertyTests, WaitingForATrueConditionTakesTheFirstTrueValue) {
    std::vector<std::string> log;
    MutableProperty<bool> condition(false);
    condition.producer().filter([](bool v) { return v; }).take(1).start([&](Event<bool, Never> e) {
        log.push_back(e.isValue() ? "true" : test::describe(Event<int, Never>::completed()));
    });
    condition.setValue(false);
    condition.setValue(true);
    condition.setValue(true);
    EXPECT_THAT(log, ElementsAre("true", "completed"));
}

}  // namespace
}  // namespace platform
