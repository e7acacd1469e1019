#include <Core/DateFormatter.h>

#include <Core/Detail/IcuSupport.h>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>

#include <mutex>

namespace platform {

struct DateFormatter::Impl {
    std::string pattern;
    Style dateStyle = Style::none;
    Style timeStyle = Style::none;
    Locale locale = Locale::current();
    Calendar::Identifier calendar = Calendar::Identifier::gregorian;
    std::optional<TimeZone> timeZone;

    mutable std::mutex mutex;
    mutable std::unique_ptr<icu::DateFormat> format;
    mutable std::string formatZone;

    Impl() = default;
    Impl(const Impl& other)
        : pattern(other.pattern), dateStyle(other.dateStyle), timeStyle(other.timeStyle), locale(other.locale),
          calendar(other.calendar), timeZone(other.timeZone) {}

    static icu::DateFormat::EStyle toIcu(Style style) {
        switch (style) {
        case Style::none: return icu::DateFormat::kNone;
        case Style::shortStyle: return icu::DateFormat::kShort;
        case Style::medium: return icu::DateFormat::kMedium;
        case Style::longStyle: return icu::DateFormat::kLong;
        case Style::full: return icu::DateFormat::kFull;
        }
        return icu::DateFormat::kNone;
    }

    // The ICU formatter for the current settings and device time zone; called under `mutex`.
    icu::DateFormat* prepared() const {
        TimeZone zone = timeZone.value_or(TimeZone::current());
        if (format && formatZone == zone.identifier()) return format.get();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale icuLocale = icu_support::toIcu(locale);
        if (!pattern.empty() || (dateStyle == Style::none && timeStyle == Style::none)) {
            format = std::make_unique<icu::SimpleDateFormat>(icu_support::toUnicode(pattern), icuLocale, status);
        } else {
            format.reset(icu::DateFormat::createDateTimeInstance(toIcu(dateStyle), toIcu(timeStyle), icuLocale));
        }
        if (U_FAILURE(status) || !format) {
            format.reset();
            return nullptr;
        }
        format->adoptCalendar(icu_support::makeCalendar(calendar, zone, locale).release());
        format->setLenient(false);
        format->setBooleanAttribute(UDAT_PARSE_ALLOW_WHITESPACE, false, status);
        format->setBooleanAttribute(UDAT_PARSE_ALLOW_NUMERIC, false, status);
        format->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
        format->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
        formatZone = zone.identifier();
        return format.get();
    }

    void invalidate() { format.reset(); }
};

DateFormatter::DateFormatter() : impl_(std::make_unique<Impl>()) {}
DateFormatter::DateFormatter(const DateFormatter& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
    return *this;
}
DateFormatter::~DateFormatter() = default;

std::shared_ptr<const DateFormatter> DateFormatter::make(std::string_view pattern, Locale locale,
                                                         Calendar::Identifier calendar,
                                                         std::optional<TimeZone> timeZone) {
    auto formatter = std::make_shared<DateFormatter>();
    formatter->setLocale(std::move(locale));
    formatter->setCalendar(calendar);
    formatter->setTimeZone(std::move(timeZone));
    formatter->setDateFormat(pattern);
    return formatter;
}

const std::string& DateFormatter::dateFormat() const { return impl_->pattern; }

void DateFormatter::setDateFormat(std::string_view pattern) {
    std::lock_guard lock(impl_->mutex);
    impl_->pattern = std::string(pattern);
    impl_->invalidate();
}

void DateFormatter::setDateStyle(Style style) {
    std::lock_guard lock(impl_->mutex);
    impl_->dateStyle = style;
    impl_->pattern.clear();
    impl_->invalidate();
}

void DateFormatter::setTimeStyle(Style style) {
    std::lock_guard lock(impl_->mutex);
    impl_->timeStyle = style;
    impl_->pattern.clear();
    impl_->invalidate();
}

void DateFormatter::setLocale(Locale locale) {
    std::lock_guard lock(impl_->mutex);
    impl_->locale = std::move(locale);
    impl_->invalidate();
}

void DateFormatter::setCalendar(Calendar::Identifier calendar) {
    std::lock_guard lock(impl_->mutex);
    impl_->calendar = calendar;
    impl_->invalidate();
}

void DateFormatter::setTimeZone(std::optional<TimeZone> timeZone) {
    std::lock_guard lock(impl_->mutex);
    impl_->timeZone = std::move(timeZone);
    impl_->invalidate();
}

std::string DateFormatter::string(Date date) const {
    std::lock_guard lock(impl_->mutex);
    icu::DateFormat* format = impl_->prepared();
    if (!format) return {};
    icu::UnicodeString text;
    format->format(date.timeIntervalSince1970() * 1000.0, text);
    return icu_support::toUTF8(text);
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
    std::lock_guard lock(impl_->mutex);
    icu::DateFormat* format = impl_->prepared();
    if (!format || text.empty()) return std::nullopt;
    icu::UnicodeString input = icu_support::toUnicode(text);
    icu::ParsePosition position(0);
    UDate value = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return Date(value / 1000.0);
}

} // namespace platform
