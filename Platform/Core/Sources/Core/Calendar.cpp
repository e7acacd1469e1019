#include <Core/Calendar.h>

#include <Core/Detail/IcuSupport.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

UCalendarDateFields toField(Calendar::Component component) {
    switch (component) {
        case Calendar::Component::era:
            return UCAL_ERA;
        case Calendar::Component::year:
            return UCAL_YEAR;
        case Calendar::Component::month:
            return UCAL_MONTH;
        case Calendar::Component::day:
            return UCAL_DATE;
        case Calendar::Component::hour:
            return UCAL_HOUR_OF_DAY;
        case Calendar::Component::minute:
            return UCAL_MINUTE;
        case Calendar::Component::second:
            return UCAL_SECOND;
        case Calendar::Component::nanosecond:
            return UCAL_MILLISECOND;
        case Calendar::Component::weekday:
            return UCAL_DAY_OF_WEEK;
        case Calendar::Component::weekOfYear:
            return UCAL_WEEK_OF_YEAR;
        case Calendar::Component::yearForWeekOfYear:
            return UCAL_YEAR_WOY;
    }
    return UCAL_YEAR;
}

// ICU counts months from 0 and has milliseconds where dates have nanoseconds.
int fromIcu(Calendar::Component component, int32_t value) {
    if (component == Calendar::Component::month) return value + 1;
    if (component == Calendar::Component::nanosecond) return value * 1'000'000;
    return value;
}

void assign(DateComponents& components, Calendar::Component component, int value) {
    switch (component) {
        case Calendar::Component::era:
            components.era = value;
            break;
        case Calendar::Component::year:
            components.year = value;
            break;
        case Calendar::Component::month:
            components.month = value;
            break;
        case Calendar::Component::day:
            components.day = value;
            break;
        case Calendar::Component::hour:
            components.hour = value;
            break;
        case Calendar::Component::minute:
            components.minute = value;
            break;
        case Calendar::Component::second:
            components.second = value;
            break;
        case Calendar::Component::nanosecond:
            components.nanosecond = value;
            break;
        case Calendar::Component::weekday:
            components.weekday = value;
            break;
        case Calendar::Component::weekOfYear:
            components.weekOfYear = value;
            break;
        case Calendar::Component::yearForWeekOfYear:
            components.yearForWeekOfYear = value;
            break;
    }
}

UDate toUDate(Date date) {
    return date.timeIntervalSince1970() * 1000.0;
}

}  // namespace

Calendar::Calendar(Identifier identifier)
    : identifier_(identifier), timeZone_(TimeZone::current()), locale_(Locale::current()) {}

int Calendar::component(Component component, Date date) const {
    auto calendar = icu_support::makeCalendar(identifier_, timeZone_, locale_);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    int32_t value = calendar->get(toField(component), status);
    return U_SUCCESS(status) ? fromIcu(component, value) : 0;
}

DateComponents Calendar::dateComponents(std::initializer_list<Component> components, Date date) const {
    auto calendar = icu_support::makeCalendar(identifier_, timeZone_, locale_);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    DateComponents result;
    for (auto component : components) {
        int32_t value = calendar->get(toField(component), status);
        if (U_SUCCESS(status)) assign(result, component, fromIcu(component, value));
    }
    return result;
}

DateComponents Calendar::dateComponents(std::initializer_list<Component> components, Date start,
                                        Date end) const {
    static constexpr Component kOrder[] = {Component::era,        Component::year,   Component::month,
                                           Component::weekOfYear, Component::day,    Component::hour,
                                           Component::minute,     Component::second, Component::nanosecond};
    auto calendar = icu_support::makeCalendar(identifier_, timeZone_, locale_);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(start), status);
    DateComponents result;
    for (auto component : kOrder) {
        if (std::find(components.begin(), components.end(), component) == components.end()) continue;
        // fieldDifference advances the calendar by the whole units it counted.
        int32_t value = calendar->fieldDifference(toUDate(end), toField(component), status);
        if (U_FAILURE(status)) return result;
        assign(result, component, component == Component::nanosecond ? value * 1'000'000 : value);
    }
    return result;
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
    auto calendar = icu_support::makeCalendar(identifier_, timeZone_, locale_);
    calendar->clear();
    UErrorCode status = U_ZERO_ERROR;
    calendar->set(UCAL_YEAR, components.year.value_or(1));
    calendar->set(UCAL_MONTH, components.month.value_or(1) - 1);
    calendar->set(UCAL_DATE, components.day.value_or(1));
    calendar->set(UCAL_HOUR_OF_DAY, components.hour.value_or(0));
    calendar->set(UCAL_MINUTE, components.minute.value_or(0));
    calendar->set(UCAL_SECOND, components.second.value_or(0));
    calendar->set(UCAL_MILLISECOND, components.nanosecond.value_or(0) / 1'000'000);
    UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date(time / 1000.0);
}

std::optional<Date> Calendar::date(Component component, int value, Date to) const {
    auto calendar = icu_support::makeCalendar(identifier_, timeZone_, locale_);
    calendar->setLenient(true);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(to), status);
    if (component == Component::nanosecond)
        calendar->add(UCAL_MILLISECOND, value / 1'000'000, status);
    else
        calendar->add(toField(component), value, status);
    UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date(time / 1000.0);
}

Date Calendar::startOfDay(Date date) const {
    auto calendar = icu_support::makeCalendar(identifier_, timeZone_, locale_);
    calendar->setLenient(true);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    UDate time = calendar->getTime(status);
    return U_SUCCESS(status) ? Date(time / 1000.0) : date;
}

bool Calendar::isDate(Date date, Date inSameDayAs) const {
    return startOfDay(date) == startOfDay(inSameDayAs);
}

bool Calendar::isDateInToday(Date date) const {
    return isDate(date, Date::now());
}

}  // namespace platform
