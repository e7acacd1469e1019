#include <CommonTypes/AsyncValue.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace mirevan {
namespace {

using platform::Task;

struct Broken : std::runtime_error {
    Broken() : std::runtime_error("broken") {}
};

Task<int> flaky(std::shared_ptr<std::atomic<int>> reads) {
    if (++*reads == 1) throw Broken();
    co_return 42;
}

Task<std::string> describe(int value) {
    co_return "#" + std::to_string(value);
}

Task<int> describeLength() {
    co_return 1;
}

TEST(AsyncValueTest, EqualityComparesIdentitiesOnly) {
    EXPECT_EQ(AsyncValue<int>::constant(3), AsyncValue<int>::constant(3));
    EXPECT_NE(AsyncValue<int>::constant(3), AsyncValue<int>::constant(4));

    const AsyncValue<int> byNumber(5, [] { return describeLength(); });
    const AsyncValue<int> byText(std::string("5"), [] { return describeLength(); });
    EXPECT_NE(byNumber, byText);

    const auto source = AsyncValue<int>::constant(1);
    EXPECT_EQ(source.map([](int v) { return v + 1; }), source.map([](int v) { return v * 7; }));
    EXPECT_EQ(source.map([](int v) { return v; }), source.eraseToAsyncValue());
    EXPECT_NE(AsyncValue<int>::constant(2).map([](int) { return 0; }), source.map([](int) { return 0; }));
}

TEST(AsyncValueTest, ReadsRunTheProducerEveryTimeAndKeepNothing) {
    auto reads = std::make_shared<std::atomic<int>>(0);
    const AsyncValue<int> value("flaky", [reads] { return flaky(reads); });
    EXPECT_THROW(platform::blockingWait(value.value()), Broken);
    EXPECT_EQ(platform::blockingWait(value.value()), 42);
    EXPECT_EQ(value.syncValue(), std::nullopt);
    EXPECT_EQ(*reads, 2);
}

TEST(AsyncValueTest, Transforms) {
    const auto source = AsyncValue<int>::constant(4);
    const auto doubled = source.map([](int v) { return v * 2; });
    EXPECT_EQ(doubled.syncValue(), 8);
    EXPECT_EQ(platform::blockingWait(doubled.value()), 8);

    const auto described = source.mapAsync([](int v) { return describe(v); });
    EXPECT_EQ(described.syncValue(), std::nullopt);
    EXPECT_EQ(platform::blockingWait(described.value()), "#4");

    const auto nested =
        source.flatMap([](int v) { return AsyncValue<std::string>::constant(std::to_string(v)); });
    EXPECT_EQ(nested.syncValue(), "4");
    EXPECT_EQ(platform::blockingWait(nested.value()), "4");
}

TEST(AsyncValueTest, AFailingSynchronousReadIsNothingForMapButAnErrorForFlatMap) {
    const AsyncValue<int> source(
        std::string("broken"), [] { return describeLength(); },
        []() -> std::optional<int> { throw Broken(); });
    EXPECT_EQ(source.map([](int v) { return v; }).syncValue(), std::nullopt);
    EXPECT_THROW(source.flatMap([](int v) { return AsyncValue<int>::constant(v); }).syncValue(), Broken);
}

}  // namespace
}  // namespace mirevan
