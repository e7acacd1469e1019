#include <Mirevan/Services/Application/AppConfiguration.h>

#include <CommonAssets/AppURLs.h>

#include <Core/DateFormatter.h>
#include <Core/Locale.h>
#include <Core/NumberFormatter.h>

#include <map>
#include <memory>
#include <string>

namespace mirevan {

namespace {
// The maker's mail domain and store id; the web pages are the assets' fixed links.
constexpr const char* kMailDomain = "mirevan.example";
constexpr const char* kAppID = "1490331580";
}  // namespace

const std::string& AppConfiguration::mailServerAddress() {
    static const std::string value = kMailDomain;
    return value;
}
const std::optional<platform::URL>& AppConfiguration::termsOfServiceURL() {
    static const auto value = std::optional<platform::URL>(AppURLs::terms());
    return value;
}
const std::optional<platform::URL>& AppConfiguration::privacyPolicyURL() {
    static const auto value = std::optional<platform::URL>(AppURLs::detailedPrivacy());
    return value;
}
const std::optional<platform::URL>& AppConfiguration::creditsURL() {
    static const auto value = std::optional<platform::URL>(AppURLs::credits());
    return value;
}
const std::optional<platform::URL>& AppConfiguration::crossPlatformArticleURL() {
    static const auto value = platform::URL::parse("https://mirevan.example/help/cross-platform");
    return value;
}
const std::optional<platform::URL>& AppConfiguration::appstoreReviewPage() {
    static const auto value = std::optional<platform::URL>(AppURLs::writeReview());
    return value;
}
const std::optional<platform::URL>& AppConfiguration::supportPageURL() {
    static const auto value = std::optional<platform::URL>(AppURLs::helpCenter());
    return value;
}
const std::optional<platform::URL>& AppConfiguration::webVersionURL() {
    static const auto value = std::optional<platform::URL>(AppURLs::webApp());
    return value;
}
const std::optional<platform::URL>& AppConfiguration::appStorePageURL() {
    static const auto value = std::optional<platform::URL>(AppURLs::appStorePage());
    return value;
}
const std::string& AppConfiguration::appleAppID() {
    static const std::string value = kAppID;
    return value;
}
const std::string& AppConfiguration::supportMailAddress() {
    static const std::string value = "support@" + mailServerAddress();
    return value;
}

const platform::DateFormatter& serverUTCDateFormatter() {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", platform::Locale("en_US_POSIX"),
                                      platform::Calendar::Identifier::iso8601, platform::TimeZone::gmt());
    return *formatter;
}

const platform::DateFormatter& serverZonedDateFormatter() {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale("en_US_POSIX"),
                                      platform::Calendar::Identifier::iso8601);
    return *formatter;
}

const platform::NumberFormatter& decimalNumberFormatter(const std::optional<platform::Locale>& locale) {
    // Read each time: the current locale follows the device's setting.
    const platform::Locale resolved = locale.value_or(platform::Locale::current());
    static auto* cache = new std::map<std::string, std::unique_ptr<platform::NumberFormatter>, std::less<>>();
    auto& formatter = (*cache)[resolved.identifier()];
    if (!formatter) formatter = std::make_unique<platform::NumberFormatter>(resolved);
    return *formatter;
}

}  // namespace mirevan
