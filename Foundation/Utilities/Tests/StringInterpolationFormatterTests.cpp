#include <Utilities/StringInterpolationFormatter.h>
#include <Utilities/StringUtilities.h>

#include <Runtime/Task.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mirevan {
namespace {

using platform::Task;
using Formatter = StringInterpolationFormatter;

constexpr const char* kBraces = "\\{.*?\\}";

struct Calls {
    int a = 0;
    int b = 0;
    int flaky = 0;
};

Task<std::string> answer(int* counter, std::string value) {
    ++*counter;
    co_return value;
}

Task<std::string> flakyAnswer(int* counter) {
    if (++*counter == 1) throw std::runtime_error("not yet");
    co_return "ok";
}

std::string format(const Formatter& formatter, std::string text) {
    return platform::blockingWait(formatter.format(std::move(text)));
}

TEST(StringInterpolationFormatterTest, ResolvesEachPlaceholderOnceAndRemembersIt) {
    Calls calls;
    const Formatter formatter(kBraces,
                              {
                                  {"{a}", [&] { return answer(&calls.a, "A" + std::to_string(calls.a)); }},
                                  {"{b}", [&] { return answer(&calls.b, "B"); }},
                              });
    EXPECT_EQ(format(formatter, "{a} {b} {a}"), "A0 B A0");
    EXPECT_EQ(format(formatter, "again {a}"), "again A0");
    EXPECT_EQ(calls.a, 1);
    EXPECT_EQ(calls.b, 1);
}

TEST(StringInterpolationFormatterTest, UnknownPlaceholdersAndFailingResolvers) {
    Calls calls;
    const Formatter formatter(kBraces, {{"{a}", [&] { return answer(&calls.a, "A"); }},
                                        {"{flaky}", [&] { return flakyAnswer(&calls.flaky); }}});
    try {
        format(formatter, "{a} {x}");
        ADD_FAILURE();
    } catch (const Formatter::FormatError& error) {
        EXPECT_EQ(error.key(), "{x}");
    }
    EXPECT_THROW(format(formatter, "{flaky}"), std::runtime_error);
    EXPECT_EQ(format(formatter, "{flaky}"), "ok");

    const Formatter empty(kBraces, {});
    EXPECT_THROW(format(empty, "hi {name}"), Formatter::FormatError);
    EXPECT_EQ(format(empty, "no placeholders"), "no placeholders");
}

TEST(StringUtilitiesTest, Md5OfTheUtf8Bytes) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_NE(md5Hex("\u00e9"), md5Hex("e\u0301"));
}

}  // namespace
}  // namespace mirevan
