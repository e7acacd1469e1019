#include <Utilities/ResultHelpers.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace mirevan {
namespace {

using R = platform::Result<int, std::runtime_error>;

TEST(ResultHelpersTest, ReadsAndTransforms) {
    const auto ok = R::success(2);
    const auto bad = R::failure(std::runtime_error("bad"));
    EXPECT_FALSE(isFailure(ok));
    EXPECT_EQ(successValue(ok), 2);
    EXPECT_EQ(successValue(bad), std::nullopt);
    EXPECT_STREQ(failureError(bad)->what(), "bad");

    EXPECT_EQ(mapErasingFailure(ok, [](int v) { return std::to_string(v); }).value(), "2");
    const auto erased = mapErasingFailure(bad, [](int v) { return v; });
    EXPECT_THROW(std::rethrow_exception(erased.error()), std::runtime_error);
    EXPECT_NO_THROW(throwIfFailure(ok));
    EXPECT_THROW(throwIfFailure(bad), std::runtime_error);
}

}  // namespace
}  // namespace mirevan
