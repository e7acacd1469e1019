#include <Core/Data.h>

#include <gtest/gtest.h>

using platform::Data;

TEST(DataTests, AppendsAndSlicesBytes) {
    Data data("abc");
    data.append(Data("de"));
    data.append("f");
    EXPECT_EQ(data.toString(), "abcdef");
    EXPECT_EQ(data.subdata(2, 3).toString(), "cde");
    EXPECT_EQ(data.subdata(4, 100).toString(), "ef");
    EXPECT_TRUE(data.subdata(10, 1).empty());
    EXPECT_EQ(Data("x"), Data(std::vector<std::uint8_t>{'x'}));
    EXPECT_NE(Data("x"), Data("y"));
}

TEST(DataTests, Base64RoundTripsAndRejectsMalformedText) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    for (const auto& c : std::vector<Case>{{"", ""},
                                           {"f", "Zg=="},
                                           {"fo", "Zm8="},
                                           {"foo", "Zm9v"},
                                           {std::string("\xff\x00\x10", 3), "/wAQ"}}) {
        EXPECT_EQ(Data(c.plain).base64EncodedString(), c.encoded);
        auto decoded = Data::fromBase64(c.encoded);
        ASSERT_TRUE(decoded) << c.encoded;
        EXPECT_EQ(decoded->toString(), c.plain);
    }
    for (std::string bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "Zg==Zg=="})
        EXPECT_FALSE(Data::fromBase64(bad)) << bad;
}
