#include "JsonTestSupport.h"

#include <CommonTypes/Gender.h>
#include <CommonTypes/HexValue.h>
#include <CommonTypes/Identifier.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using platform::DecodingError;
using testing::decodeJson;
using testing::encodeJson;

TEST(HexValueTest, AcceptedWireForms) {
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"\"#FF\"", 255},
        {"\"0xff\"", 255},
        {"\"ff\"", 255},
        {"\"FF\"", 255},
        {"\"+ff\"", 255},
        {"\"-0\"", 0},
        {"\"ffffffffffffffff\"", UINT64_MAX},
        {"\"0000000000000000001\"", 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(decodeJson<HexValue>(text).wrappedValue, value) << text;
    }
}

TEST(HexValueTest, RejectedWireFormsAreDataCorrupted) {
    for (const char* text : {"\"#0xff\"", "\"0XFF\"", "\" ff\"", "\"\"", "\"#\"", "\"0x\"", "\"-1\"",
                             "\"10000000000000000\"", "\"zz\""}) {
        try {
            decodeJson<HexValue>(text);
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << text;
        }
    }
    try {
        decodeJson<HexValue>("\"zz\"");
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.debugDescription(),
                  "    Value zz is not representable as hex Int\n    with HexValue");
    }
    EXPECT_THROW(decodeJson<HexValue>("255"), DecodingError);
}

TEST(HexValueTest, EncodesLowerCaseWithoutPrefixOrLeadingZeros) {
    EXPECT_EQ(encodeJson(decodeJson<HexValue>("\"#00FF00\"")), "\"ff00\"");
    EXPECT_EQ(encodeJson(HexValue(0)), "\"0\"");
}

TEST(GenderTest, EncodesAsAnObjectNamedAfterTheCase) {
    EXPECT_EQ(encodeJson(Gender::nonBinary), R"({"nonBinary":{}})");
    for (auto gender : kAllGenders) EXPECT_EQ(decodeJson<Gender>(encodeJson(gender)), gender);
    EXPECT_EQ(kAllGenders.front(), Gender::female);
}

TEST(GenderTest, DecodingCountsRecognisedKeysOnly) {
    EXPECT_EQ(decodeJson<Gender>(R"({"female":{},"other":1})"), Gender::female);
    EXPECT_EQ(decodeJson<Gender>(R"({"male":{"x":1}})"), Gender::male);
    for (const char* text : {R"({"male":{},"female":{}})", "{}"}) {
        try {
            decodeJson<Gender>(text);
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
            EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
        }
    }
    try {
        decodeJson<Gender>(R"({"male":true})");
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_NE(error.debugDescription(), "Invalid number of keys found, expected one.");
    }
}

struct UserTag;
struct QuestTag;

TEST(IdentifierTest, IsABareStringComparedByRawValue) {
    using UserId = Identifier<UserTag>;
    EXPECT_EQ(decodeJson<UserId>("\"\""), UserId(""));
    EXPECT_EQ(encodeJson(UserId("")), "\"\"");
    EXPECT_EQ(std::hash<UserId>()(UserId("a")), std::hash<UserId>()("a"));
    EXPECT_THROW(decodeJson<UserId>("5"), DecodingError);
    static_assert(!std::is_convertible_v<Identifier<UserTag>, Identifier<QuestTag>>);
}

}  // namespace
}  // namespace mirevan
