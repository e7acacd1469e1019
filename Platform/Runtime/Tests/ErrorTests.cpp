#include <Runtime/Error.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Refusal : platform::Error {
    explicit Refusal(int code) : platform::Error("refused"), code(code) {}
    int code;
};

TEST(ErrorTests, DescribeGivesTheTextOfAnyCaughtError) {
    EXPECT_EQ(platform::describe(std::make_exception_ptr(std::runtime_error("disk full"))), "disk full");
    EXPECT_EQ(platform::describe(std::make_exception_ptr(platform::TimeoutError())),
              "The operation timed out");
    EXPECT_EQ(platform::describe(std::make_exception_ptr(42)), "The operation couldn’t be completed.");
    EXPECT_EQ(platform::describe(nullptr), "");
}

TEST(ErrorTests, ErrorAsMatchesTheTypeAndItsBasesOnly) {
    const auto refusal = std::make_exception_ptr(Refusal(7));
    ASSERT_TRUE(platform::errorAs<Refusal>(refusal));
    EXPECT_EQ(platform::errorAs<Refusal>(refusal)->code, 7);
    EXPECT_TRUE(platform::errorAs<platform::Error>(refusal));
    EXPECT_FALSE(platform::errorAs<platform::CancellationError>(refusal));
    EXPECT_FALSE(platform::errorAs<Refusal>(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_FALSE(platform::errorAs<Refusal>(nullptr));
}

}  // namespace
