#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>

#include <Core/DateFormatTemplate.h>
#include <Core/ValueTransformer.h>

#include <any>

namespace mirevan {

namespace {

std::string format(platform::Date date, std::string_view fieldTemplate,
                   const std::optional<platform::Locale>& locale) {
    const auto effective = locale.value_or(platform::Locale::current());
    platform::DateFormatter formatter;
    formatter.setLocale(effective);
    formatter.setDateFormat(platform::localizedDateFormat(fieldTemplate, effective));
    return formatter.string(date);
}

}  // namespace

std::string monthDayString(platform::Date date, std::optional<platform::Locale> locale) {
    return format(date, "MMMMd", locale);
}

std::string monthString(platform::Date date, std::optional<platform::Locale> locale) {
    return format(date, "MMMM", locale);
}

std::string timeString(platform::Date date, std::optional<platform::Locale> locale) {
    return format(date, "jmmaaaa", locale);
}

std::string dayMonthYearString(platform::Date date, std::optional<platform::Locale> locale) {
    return format(date, "ddMMMMy", locale);
}

std::optional<std::string> iso8601String(platform::Date date) {
    const auto transformer =
        platform::ValueTransformer::valueTransformer(platform::ISO8601DateValueTransformerName);
    if (!transformer) return std::nullopt;
    const auto value = transformer->transformedValue(date);
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    return std::nullopt;
}

const platform::DateFormatter& recordingFileNameFormatter() {
    static const platform::DateFormatter formatter = [] {
        platform::DateFormatter f;
        f.setLocale(platform::Locale::current());
        f.setDateFormat("yyyy_MM_dd_HHmmss");
        return f;
    }();
    return formatter;
}

}  // namespace mirevan
