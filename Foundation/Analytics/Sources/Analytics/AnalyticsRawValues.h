#pragma once

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsEvent.h>

#include <Core/Coding.h>

namespace mirevan {

// The strings sent for the analytics enumerations, exactly as the analytics expect them:
// platform::rawValue(Analytics::Weekday::monday) is "monday".
constexpr auto codingRawValues(Analytics::Weekday) {
    using D = Analytics::Weekday;
    return platform::rawValues<D>({
        {D::sunday, "sunday"},
        {D::monday, "monday"},
        {D::tuesday, "tuesday"},
        {D::wednesday, "wednesday"},
        {D::thursday, "thursday"},
        {D::friday, "friday"},
        {D::saturday, "saturday"},
    });
}

constexpr auto codingRawValues(Analytics::Memory::Property) {
    using P = Analytics::Memory::Property;
    return platform::rawValues<P>({
        {P::personLifeArea, "life area"},
        {P::personRelationship, "relationship"},
        {P::factSubject, "about"},
        {P::factParentCategory, "category"},
        {P::factCategory, "type"},
        {P::navigationSource, "source"},
    });
}

// "what's new" keeps its apostrophe here, unlike NavigationSource::whatsnew.
constexpr auto codingRawValues(AnalyticsEvent::AR::OpenSource) {
    using S = AnalyticsEvent::AR::OpenSource;
    return platform::rawValues<S>(
        {{S::mainScreen, "main screen"}, {S::chat, "chat screen"}, {S::whatsNew, "what's new"}});
}

}  // namespace mirevan
