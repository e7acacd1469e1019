#pragma once

#include <Analytics/AttributionEvent.h>

#include <map>
#include <string>

namespace mirevan {

// One attribution SDK as the attribution service drives it.
class AttributionProvider {
public:
    virtual ~AttributionProvider() = default;
    virtual void didFinishLaunching(const std::map<std::string, std::string>& launchOptions) = 0;
    virtual void didBecomeActive() = 0;
    virtual void open(const std::string& url, const std::map<std::string, std::string>& options) = 0;
    virtual void track(AttributionEvent event) = 0;
    virtual void setTrackingAuthorized(bool authorized) = 0;
    // Identifiers the provider adds to the advertising ids.
    virtual std::map<std::string, std::string> advertisingIds() const = 0;
};

}  // namespace mirevan
