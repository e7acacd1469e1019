#include <Logger/LogCoding.h>

#include <Core/CodingError.h>
#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

TEST(LogCodingTest, FlagsAndSetsTravelAsIntegers) {
    const platform::JSONDecoder decoder;
    const platform::JSONEncoder encoder;
    EXPECT_EQ(decoder.decode<LogLevelFlag>("4"), LogLevelFlag::trace);
    EXPECT_EQ(decoder.decode<LogCategoryFlag>("14"), LogCategoryFlag::whatsNew);
    EXPECT_THROW(decoder.decode<LogLevelFlag>("5"), platform::DecodingError);
    EXPECT_THROW(decoder.decode<LogCategoryFlag>("16"), platform::DecodingError);
    EXPECT_THROW(decoder.decode<LogCategoryFlag>("7"), platform::DecodingError);
    EXPECT_EQ(decoder.decode<LogLevel>("7"), LogLevel::error | LogLevel::warning | LogLevel::info);
    EXPECT_EQ(encoder.encodeToString(LogCategories::network | LogCategories::navigation), "32769");
    EXPECT_EQ(encoder.encodeToString(LogCategoryFlag::chat), "8");
}

}  // namespace
}  // namespace mirevan
