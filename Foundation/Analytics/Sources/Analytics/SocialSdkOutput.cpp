#include <Analytics/SocialSdkOutput.h>

#include <Analytics/SdkProperties.h>

#include <Services/SocialSdk.h>

namespace mirevan {

SocialSdkOutput::SocialSdkOutput(platform::services::SocialSdk* sdk)
    : sdk_(sdk ? *sdk : platform::services::SocialSdk::shared()) {}

void SocialSdkOutput::track(const AnalyticsEvent& event) {
    sdk_.logEvent(event.name, toSdkProperties(event.properties));
}

}  // namespace mirevan
