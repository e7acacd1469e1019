#include <Core/NumberFormatter.h>

#include <Core/Detail/IcuSupport.h>

#include <unicode/numfmt.h>

namespace platform {

struct NumberFormatter::Impl {
    std::unique_ptr<icu::NumberFormat> format;
};

NumberFormatter::NumberFormatter(Locale locale)
    : locale_(std::move(locale)), impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->format.reset(icu::NumberFormat::createInstance(icu_support::toIcu(locale_), UNUM_DECIMAL, status));
    if (U_FAILURE(status)) {
        // An identifier ICU cannot place still formats, in the root locale's way.
        status = U_ZERO_ERROR;
        impl_->format.reset(icu::NumberFormat::createInstance(icu::Locale::getRoot(), UNUM_DECIMAL, status));
    }
}

NumberFormatter::~NumberFormatter() = default;

std::string NumberFormatter::string(double number) const {
    if (!impl_->format) return {};
    icu::UnicodeString text;
    impl_->format->format(number, text);
    return icu_support::toUTF8(text);
}

std::optional<double> NumberFormatter::number(std::string_view text) const {
    if (!impl_->format || text.empty()) return std::nullopt;
    const auto unicode = icu_support::toUnicode(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    impl_->format->parse(unicode, result, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double value = result.getDouble(status);
    if (U_FAILURE(status)) return std::nullopt;
    return value;
}

}  // namespace platform
