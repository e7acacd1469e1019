#include <Core/NumberFormatter.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(NumberFormatterTests, WritesAndReadsNumbersTheLocalesWay) {
    struct Case {
        const char* locale;
        double number;
        const char* text;
    };
    for (const auto& c : {Case{"en_US", 1234.5, "1,234.5"}, Case{"de_DE", 1234.5, "1.234,5"},
                          Case{"en_US", -7, "-7"}, Case{"en_US", 0.1234, "0.123"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        NumberFormatter formatter{Locale(c.locale)};
        EXPECT_EQ(formatter.string(c.number), c.text);
        ASSERT_TRUE(formatter.number(c.text));
        EXPECT_DOUBLE_EQ(*formatter.number(c.text), c.number == 0.1234 ? 0.123 : c.number);
    }
}

TEST(NumberFormatterTests, TextThatIsNotWhollyANumberReadsAsNone) {
    NumberFormatter formatter{Locale("en_US")};
    for (const char* text : {"", "abc", "12abc", "1,234.5 kg"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(formatter.number(text));
    }
}

}  // namespace
