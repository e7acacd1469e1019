#pragma once

#include <Analytics/AnalyticsEvent.h>

#include <map>
#include <optional>
#include <string>

namespace mirevan {

// One destination of analytics: an SDK, a log, a test recorder.
class AnalyticsOutput {
public:
    virtual ~AnalyticsOutput() = default;
    // The event arrives with the common properties already merged in.
    virtual void track(const AnalyticsEvent& event) = 0;
    // An absent value removes the property.
    virtual void setUserProperties(const std::map<std::string, std::optional<std::string>>& properties) = 0;
    virtual void identify(const std::optional<std::string>& userId) = 0;
};

}  // namespace mirevan
