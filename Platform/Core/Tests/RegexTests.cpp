#include <Core/Digest.h>
#include <Core/ErrorObject.h>
#include <Core/Regex.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(RegexTests, LazyBracePatternFindsEachPlaceholder) {
    Regex regex(R"(\{.*?\})");
    auto matches = regex.matches("Hi {botname}, é {day}!");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range().text, "{botname}");
    EXPECT_EQ(matches[1].range().text, "{day}");
    EXPECT_EQ(matches[1].range().offset, 17u);  // bytes: "é" is two
    EXPECT_FALSE(regex.firstMatch("no placeholders"));
}

TEST(RegexTests, CapturesReplacementsAndInvalidPatterns) {
    Regex regex("(\\w+)@(example)?\\.com", {.caseInsensitive = true});
    auto match = regex.firstMatch("Mail BOB@.COM now");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->group(1), "BOB");
    EXPECT_EQ(match->group(2), std::nullopt);
    EXPECT_EQ(Regex("(\\d+)").replacingMatches("a1b22", "<$1>"), "a<1>b<22>");

    try {
        Regex broken("(unclosed");
        ADD_FAILURE() << "compiled";
    } catch (const ErrorObject& error) {
        EXPECT_EQ(error.domain(), kCocoaErrorDomain);
        EXPECT_EQ(error.code(), 2048);
    }
}

TEST(DigestTests, MD5HexOfBytes) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_NE(md5Hex("\xc3\xa9"), md5Hex("e\xcc\x81"));  // composed and decomposed é
    EXPECT_EQ(md5(Data("abc")).size(), 16u);
}
