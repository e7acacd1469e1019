#include <Core/DateFormatTemplate.h>

#include <Core/Detail/IcuSupport.h>

#include <unicode/dtptngen.h>

#include <memory>

namespace platform {

std::string localizedDateFormat(std::string_view fieldTemplate, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu_support::toIcu(locale), status));
    if (U_FAILURE(status) || !generator) return std::string(fieldTemplate);
    const auto pattern = generator->getBestPattern(icu_support::toUnicode(fieldTemplate),
                                                   UDATPG_MATCH_ALL_FIELDS_LENGTH, status);
    if (U_FAILURE(status)) return std::string(fieldTemplate);
    return icu_support::toUTF8(pattern);
}

}  // namespace platform
