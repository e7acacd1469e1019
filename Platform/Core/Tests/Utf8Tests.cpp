#include <Core/Utf8.h>
#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

namespace {

// ICU's strict decoder is the reference: it refuses exactly the ill-formed sequences.
bool icuAccepts(const std::string& bytes) {
    std::vector<UChar> out(bytes.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                  static_cast<int32_t>(bytes.size()), &status);
    return U_SUCCESS(status);
}

struct Sample {
    const char* name;
    std::string bytes;
    bool valid;
};

const std::vector<Sample> kSamples{
    {"empty", "", true},
    {"ascii", "hello", true},
    {"two bytes", "caf\xC3\xA9", true},
    {"three bytes", "\xE2\x82\xAC", true},
    {"four bytes", "\xF0\x9F\x98\x80", true},
    {"last code point", "\xF4\x8F\xBF\xBF", true},
    {"last before surrogates", "\xED\x9F\xBF", true},
    {"first after surrogates", "\xEE\x80\x80", true},
    {"noncharacter", "\xEF\xBF\xBF", true},
    {"overlong slash in two", "\xC0\xAF", false},
    {"overlong in two, highest", "\xC1\xBF", false},
    {"overlong in three", "\xE0\x80\xAF", false},
    {"overlong in four", "\xF0\x80\x80\xAF", false},
    {"high surrogate", "\xED\xA0\x80", false},
    {"low surrogate", "\xED\xBF\xBF", false},
    {"surrogate pair encoded", "\xED\xA0\xBD\xED\xB8\x80", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
    {"lead 0xFF", "\xFF", false},
    {"lone continuation", "a\x80z", false},
    {"two bytes cut short", "caf\xC3", false},
    {"four bytes cut short", "\xF0\x9F\x98", false},
    {"lead then ascii", "\xE2\x41\x42", false},
};

TEST(Utf8Tests, AcceptsExactlyWhatIcuDecodes) {
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(icuAccepts(sample.bytes), sample.valid);  // the table itself is right
        EXPECT_EQ(platform::isValidUTF8(sample.bytes), sample.valid);
    }
}

TEST(Utf8Tests, LossyTextReplacesEachByteThatStartsNoSequence) {
    EXPECT_EQ(platform::utf8Lossy("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(platform::utf8Lossy("a\xC0\xAFz"), "a\xEF\xBF\xBD\xEF\xBF\xBDz");
    EXPECT_EQ(platform::utf8Lossy("\xED\xA0\x80!"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
    EXPECT_EQ(platform::utf8Lossy("ok\xF0\x9F\x98"), "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    for (const auto& sample : kSamples) EXPECT_TRUE(platform::isValidUTF8(platform::utf8Lossy(sample.bytes)));
}

}  // namespace
