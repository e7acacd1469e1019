#pragma once

#include <Analytics/AnalyticsEvent.h>
#include <Analytics/AnalyticsOutput.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The analytics facade: every event goes, with the common properties merged in, to every registered
// output. Callable from any thread; nothing is reported back to the caller.
class Analytics {
public:
    enum class Weekday { sunday, monday, tuesday, wednesday, thursday, friday, saturday };
    static constexpr std::array allWeekdays{Weekday::sunday,    Weekday::monday,   Weekday::tuesday,
                                            Weekday::wednesday, Weekday::thursday, Weekday::friday,
                                            Weekday::saturday};

    struct Memory {
        // The property names of the memory events.
        enum class Property {
            personLifeArea,
            personRelationship,
            factSubject,
            factParentCategory,
            factCategory,
            navigationSource,
        };
    };

    // Registers the application's outputs (the analytics and social SDKs) once; later calls do nothing.
    static void setUpAppOutputs();

    static void addOutput(std::shared_ptr<AnalyticsOutput> output);
    static std::vector<std::shared_ptr<AnalyticsOutput>> outputs();
    // Properties added to every event; an event's own property of the same name wins.
    static void setCommonProperties(AnalyticsEventProperties properties);

    static void track(const std::string& name);
    // Covers both the any-keyed and the string-keyed forms: keys are text either way.
    static void track(const std::string& name, const AnalyticsEventProperties& properties);
    static void track(const AnalyticsEvent& event);

    static void setUserProperties(const std::map<std::string, std::optional<std::string>>& properties);
    static void identify(const std::optional<std::string>& userId);

    // Removes every output and common property, and allows setUpAppOutputs again (tests).
    static void reset();
};

}  // namespace mirevan
