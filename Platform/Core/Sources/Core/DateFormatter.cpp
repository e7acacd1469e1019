#include <Core/DateFormatter.h>

#include <Core/Detail/IcuSupport.h>

#include <Core/ISO8601DateFormatter.h>

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/tztrans.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Fixed-width numeric patterns such as "yyyy-MM-dd'T'HH:mm:ss.SSSZ" in an English locale are
// formatted and read without ICU's general machinery (five times faster on a page of dates).
// Anything the fast path does not recognise goes to ICU, so the results are ICU's.
struct FastPattern {
    enum class Field { literal, year, month, day, hour, minute, second, millisecond, zone };
    struct Token {
        Field field;
        std::string literal;
    };
    std::vector<Token> tokens;
    bool hasZone = false;

    static std::optional<FastPattern> compile(std::string_view pattern) {
        FastPattern result;
        auto literal = [&](char c) {
            if (result.tokens.empty() || result.tokens.back().field != Field::literal)
                result.tokens.push_back({Field::literal, {}});
            result.tokens.back().literal += c;
        };
        for (std::size_t i = 0; i < pattern.size();) {
            char c = pattern[i];
            if (c == '\'') {
                if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    literal('\'');
                    i += 2;
                    continue;
                }
                std::size_t end = pattern.find('\'', i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                for (std::size_t k = i + 1; k < end; ++k) literal(pattern[k]);
                i = end + 1;
                continue;
            }
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                std::size_t run = pattern.find_first_not_of(c, i);
                std::size_t count = (run == std::string_view::npos ? pattern.size() : run) - i;
                Field field;
                if (c == 'y' && count == 4)
                    field = Field::year;
                else if (c == 'M' && count == 2)
                    field = Field::month;
                else if (c == 'd' && count == 2)
                    field = Field::day;
                else if (c == 'H' && count == 2)
                    field = Field::hour;
                else if (c == 'm' && count == 2)
                    field = Field::minute;
                else if (c == 's' && count == 2)
                    field = Field::second;
                else if (c == 'S' && count == 3)
                    field = Field::millisecond;
                else if (c == 'Z' && count == 1)
                    field = Field::zone;
                else
                    return std::nullopt;
                if (field == Field::zone) result.hasZone = true;
                result.tokens.push_back({field, {}});
                i += count;
                continue;
            }
            literal(c);
            ++i;
        }
        return result;
    }

    std::optional<std::string> format(UDate instant, const icu::TimeZone& zone) const {
        int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone.getOffset(instant, false, raw, dst, status);
        if (U_FAILURE(status)) return std::nullopt;
        const int32_t offset = raw + dst;
        const double local = std::floor(instant) + offset;
        const auto millis = static_cast<std::int64_t>(local);
        std::int64_t days = millis >= 0 ? millis / 86'400'000 : (millis - 86'399'999) / 86'400'000;
        std::int64_t ofDay = millis - days * 86'400'000;
        std::int64_t year;
        unsigned month, day;
        civilFromDays(days, year, month, day);
        if (year < 1 || year > 9999) return std::nullopt;
        std::string out;
        char buffer[16];
        for (const auto& token : tokens) {
            switch (token.field) {
                case Field::literal:
                    out += token.literal;
                    continue;
                case Field::year:
                    std::snprintf(buffer, sizeof buffer, "%04d", static_cast<int>(year));
                    break;
                case Field::month:
                    std::snprintf(buffer, sizeof buffer, "%02u", month);
                    break;
                case Field::day:
                    std::snprintf(buffer, sizeof buffer, "%02u", day);
                    break;
                case Field::hour:
                    std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(ofDay / 3'600'000));
                    break;
                case Field::minute:
                    std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(ofDay / 60'000 % 60));
                    break;
                case Field::second:
                    std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(ofDay / 1000 % 60));
                    break;
                case Field::millisecond:
                    std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(ofDay % 1000));
                    break;
                case Field::zone: {
                    if (offset % 60'000 != 0)
                        return std::nullopt;  // old local mean times: ICU writes seconds
                    int minutes = std::abs(offset) / 60'000;
                    std::snprintf(buffer, sizeof buffer, "%c%02d%02d", offset < 0 ? '-' : '+', minutes / 60,
                                  minutes % 60);
                    break;
                }
            }
            out += buffer;
        }
        return out;
    }

    enum class ParseResult { parsed, undecided };

    // `undecided` sends the text to ICU.
    ParseResult parse(std::string_view text, int fixedOffsetMillis, bool zoneIsFixed, UDate& result) const {
        if (!hasZone && !zoneIsFixed) return ParseResult::undecided;
        std::size_t pos = 0;
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
        int offset = fixedOffsetMillis;
        auto digits = [&](std::size_t count, int& value) {
            if (pos + count > text.size()) return false;
            value = 0;
            for (std::size_t k = 0; k < count; ++k) {
                char c = text[pos + k];
                if (c < '0' || c > '9') return false;
                value = value * 10 + (c - '0');
            }
            pos += count;
            return true;
        };
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            const auto& token = tokens[t];
            bool ok = true;
            switch (token.field) {
                case Field::literal:
                    ok = text.substr(pos, token.literal.size()) == token.literal;
                    pos += token.literal.size();
                    break;
                case Field::year:
                    ok = digits(4, year);
                    break;
                case Field::month:
                    ok = digits(2, month);
                    break;
                case Field::day:
                    ok = digits(2, day);
                    break;
                case Field::hour:
                    ok = digits(2, hour);
                    break;
                case Field::minute:
                    ok = digits(2, minute);
                    break;
                case Field::second:
                    ok = digits(2, second);
                    break;
                case Field::millisecond:
                    ok = digits(3, millisecond);
                    break;
                case Field::zone: {
                    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
                        return ParseResult::undecided;
                    int sign = text[pos] == '-' ? -1 : 1;
                    ++pos;
                    int hh = 0, mm = 0;
                    ok = digits(2, hh) && digits(2, mm);
                    offset = sign * (hh * 3'600'000 + mm * 60'000);
                    break;
                }
            }
            // A field followed by more digits, or text of another shape: ICU decides.
            if (!ok) return ParseResult::undecided;
            if (token.field != Field::literal && pos < text.size() && text[pos] >= '0' && text[pos] <= '9' &&
                (t + 1 == tokens.size() || tokens[t + 1].field == Field::literal))
                return ParseResult::undecided;
        }
        if (pos != text.size()) return ParseResult::undecided;
        // Out-of-range fields are rare: ICU judges them, so its rules stay the only ones.
        if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
            return ParseResult::undecided;
        std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
        std::int64_t checkYear;
        unsigned checkMonth, checkDay;
        civilFromDays(days, checkYear, checkMonth, checkDay);
        if (checkMonth != static_cast<unsigned>(month) || checkDay != static_cast<unsigned>(day))
            return ParseResult::undecided;
        double local = static_cast<double>(days) * 86'400'000.0 + hour * 3'600'000.0 + minute * 60'000.0 +
                       second * 1000.0 + millisecond;
        result = local - offset;
        return ParseResult::parsed;
    }
};

// Where a pattern's fraction-of-second field ("SSS") sits: after the `ordinal`-th (0-based) occurrence
// of the literal `separator`, keeping `digits` digits.
struct FractionField {
    char separator;
    int ordinal;
    std::size_t digits;
};

std::optional<FractionField> fractionField(std::string_view pattern) {
    std::optional<char> lastLiteral;
    int counts[256] = {};
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                lastLiteral = '\'';
                ++counts[static_cast<unsigned char>('\'')];
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (quoted || !letter) {
            lastLiteral = c;
            ++counts[static_cast<unsigned char>(c)];
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c == 'S') {
            if (!lastLiteral) return std::nullopt;
            return FractionField{*lastLiteral, counts[static_cast<unsigned char>(*lastLiteral)] - 1, run};
        }
        lastLiteral.reset();
        i += run - 1;
    }
    return std::nullopt;
}

// ICU reads every digit of a fraction and scales it by a power of ten that overflows past a few dozen
// digits (the process dies of a division by zero), so a fraction longer than the field is rounded to
// the field's width here first. A carry out of the fraction comes back as `carrySeconds`.
void roundFraction(std::string& text, const FractionField& field, double& carrySeconds) {
    std::size_t pos = std::string::npos;
    for (int seen = -1; seen < field.ordinal;) {
        pos = text.find(field.separator, pos == std::string::npos ? 0 : pos + 1);
        if (pos == std::string::npos) return;
        ++seen;
    }
    const std::size_t start = pos + 1;
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - start <= field.digits) return;
    const bool roundUp = text[start + field.digits] >= '5';
    text.erase(start + field.digits, end - start - field.digits);
    if (!roundUp) return;
    for (std::size_t k = start + field.digits; k-- > start;) {
        if (text[k] != '9') {
            ++text[k];
            return;
        }
        text[k] = '0';
    }
    carrySeconds = 1;
}

}  // namespace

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
    mutable std::optional<FastPattern> fast;
    mutable std::unique_ptr<icu::TimeZone> zone;
    mutable bool zoneIsFixed = false;

    Impl() = default;
    Impl(const Impl& other)
        : pattern(other.pattern),
          dateStyle(other.dateStyle),
          timeStyle(other.timeStyle),
          locale(other.locale),
          calendar(other.calendar),
          timeZone(other.timeZone) {}

    static icu::DateFormat::EStyle toIcu(Style style) {
        switch (style) {
            case Style::none:
                return icu::DateFormat::kNone;
            case Style::shortStyle:
                return icu::DateFormat::kShort;
            case Style::medium:
                return icu::DateFormat::kMedium;
            case Style::longStyle:
                return icu::DateFormat::kLong;
            case Style::full:
                return icu::DateFormat::kFull;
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
            format =
                std::make_unique<icu::SimpleDateFormat>(icu_support::toUnicode(pattern), icuLocale, status);
        } else {
            format.reset(
                icu::DateFormat::createDateTimeInstance(toIcu(dateStyle), toIcu(timeStyle), icuLocale));
        }
        if (U_FAILURE(status) || !format) {
            format.reset();
            return nullptr;
        }
        format->adoptCalendar(icu_support::makeCalendar(calendar, zone, locale).release());
        fast.reset();
        this->zone = icu_support::toIcu(zone);
        zoneIsFixed = false;
        if (!pattern.empty() && locale.languageCode() == "en") {
            fast = FastPattern::compile(pattern);
            icu::TimeZoneTransition transition;
            auto basic = dynamic_cast<const icu::BasicTimeZone*>(this->zone.get());
            zoneIsFixed = basic && !basic->getNextTransition(-1.0e16, true, transition);
        }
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

const std::string& DateFormatter::dateFormat() const {
    return impl_->pattern;
}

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
    if (impl_->fast) {
        if (auto text = impl_->fast->format(date.timeIntervalSince1970() * 1000.0, *impl_->zone))
            return *text;
    }
    icu::UnicodeString text;
    format->format(date.timeIntervalSince1970() * 1000.0, text);
    return icu_support::toUTF8(text);
}

std::optional<Date> DateFormatter::date(std::string_view original) const {
    std::lock_guard lock(impl_->mutex);
    icu::DateFormat* format = impl_->prepared();
    if (!format || original.empty()) return std::nullopt;
    std::string rounded(original);
    double carrySeconds = 0;
    if (auto field = fractionField(impl_->pattern)) roundFraction(rounded, *field, carrySeconds);
    const std::string_view text = rounded;
    if (impl_->fast) {
        UDate value = 0;
        int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        impl_->zone->getOffset(0, false, raw, dst, status);
        switch (impl_->fast->parse(text, raw + dst, impl_->zoneIsFixed, value)) {
            case FastPattern::ParseResult::parsed:
                return Date(value / 1000.0 + carrySeconds);
            case FastPattern::ParseResult::undecided:
                break;
        }
    }
    icu::UnicodeString input = icu_support::toUnicode(text);
    icu::ParsePosition position(0);
    UDate value = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return Date(value / 1000.0 + carrySeconds);
}

}  // namespace platform
