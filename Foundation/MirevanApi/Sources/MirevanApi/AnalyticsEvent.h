#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace mirevan {

using AnalyticsPropertyValue = std::variant<std::string, std::int64_t>;
using AnalyticsProperties = std::map<std::string, AnalyticsPropertyValue>;
// Hands one analytics event (name and properties) to the analytics service.
using AnalyticsTrack = std::function<void(const std::string& event, const AnalyticsProperties& properties)>;

}  // namespace mirevan
