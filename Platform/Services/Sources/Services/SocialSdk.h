#pragma once

#include <Services/SdkEvent.h>

#include <mutex>
#include <vector>

namespace platform::services {

// The social network's app-events SDK: records the events it is sent and logs each.
// Safe to call from any thread.
class SocialSdk {
public:
    static SocialSdk& shared();

    void logEvent(const std::string& name, const SdkProperties& properties);

    std::vector<SdkEvent> events() const;
    void reset();

private:
    mutable std::mutex mutex_;
    std::vector<SdkEvent> events_;
};

}  // namespace platform::services
