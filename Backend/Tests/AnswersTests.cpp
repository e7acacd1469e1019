#include "Backend/Answers.h"

#include <gtest/gtest.h>

namespace {

using mirevan::backend::serverDate;

TEST(ServerDateTests, DatesAreUtcToTheMillisecondAndRoundIntoTheNextSecond) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1.5, "1970-01-01T00:00:01.500Z"},
        {1.0004, "1970-01-01T00:00:01.000Z"},
        // Rounds up into the next second rather than back to the start of this one.
        {1.9996, "1970-01-01T00:00:02.000Z"},
        {1766016000.25, "2025-12-18T00:00:00.250Z"},
        {-0.5, "1969-12-31T23:59:59.500Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(serverDate(c.seconds), c.text) << c.seconds;
}

}  // namespace
