#pragma once

#include <Core/Locale.h>
#include <Core/URL.h>

#include <memory>
#include <optional>
#include <string>

namespace platform {
class DateFormatter;
class NumberFormatter;
}  // namespace platform

namespace mirevan {

// The application's fixed configuration: its web pages, mail domain, store identifier and limits.
// Each value is made once, on first use, and kept for the run.
struct AppConfiguration {
    static const std::string& mailServerAddress();
    static const std::optional<platform::URL>& termsOfServiceURL();
    static const std::optional<platform::URL>& privacyPolicyURL();
    static const std::optional<platform::URL>& creditsURL();
    static const std::optional<platform::URL>& crossPlatformArticleURL();
    static const std::optional<platform::URL>& appstoreReviewPage();
    static const std::optional<platform::URL>& supportPageURL();
    static const std::optional<platform::URL>& webVersionURL();
    // The store page the update alert opens.
    static const std::optional<platform::URL>& appStorePageURL();
    static const std::string& appleAppID();
    // The support mailbox: a fixed name at the mail domain.
    static const std::string& supportMailAddress();
    static constexpr int userMinAllownAge = 18;
    static constexpr int mirevanNameMaxLength = 35;
};

using QZAppConfiguration = AppConfiguration;

// The server's timestamps: "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" read and written in UTC, whatever the
// device's zone (the app's JSON loader decodes with it).
const platform::DateFormatter& serverUTCDateFormatter();
// The same with the zone in the text ("…SSSZ"), written in the device's zone.
const platform::DateFormatter& serverZonedDateFormatter();
// The decimal number formatter of a locale (the current one when none is given), made on first
// request and kept for the run: every request for one locale gets the same formatter. Main thread.
const platform::NumberFormatter& decimalNumberFormatter(const std::optional<platform::Locale>& locale = {});

}  // namespace mirevan
