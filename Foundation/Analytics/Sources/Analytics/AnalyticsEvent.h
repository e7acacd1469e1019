#pragma once

#include <Analytics/AnalyticsValue.h>

#include <string>

namespace mirevan {

// One analytics event. Feature packages add namespaces of ready-made events beside it
// (`AnalyticsEvent::Diary`, ...) as free functions returning AnalyticsEvent values.
struct AnalyticsEvent {
    std::string name;
    AnalyticsEventProperties properties;

    struct AR {
        // Where the AR screen was opened from.
        enum class OpenSource { mainScreen, chat, whatsNew };
    };

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

}  // namespace mirevan
