#pragma once

#include <Analytics/AnalyticsValue.h>

#include <Services/SdkEvent.h>

namespace mirevan {

// The properties in the form the SDK stand-ins take.
platform::services::SdkProperties toSdkProperties(const AnalyticsEventProperties& properties);

}  // namespace mirevan
