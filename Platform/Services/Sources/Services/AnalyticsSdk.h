#pragma once

#include <Services/SdkEvent.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// The product-analytics SDK: records the events, user properties and user id it is sent and
// writes a line to the log for each. Safe to call from any thread.
class AnalyticsSdk {
public:
    static AnalyticsSdk& shared();

    void logEvent(const std::string& name, const SdkProperties& properties);
    // An absent value removes the property.
    void setUserProperty(const std::string& name, const std::optional<std::string>& value);
    void setUserId(const std::optional<std::string>& userId);

    std::vector<SdkEvent> events() const;
    std::map<std::string, std::string> userProperties() const;
    std::optional<std::string> userId() const;
    void reset();

private:
    mutable std::mutex mutex_;
    std::vector<SdkEvent> events_;
    std::map<std::string, std::string> userProperties_;
    std::optional<std::string> userId_;
};

}  // namespace platform::services
