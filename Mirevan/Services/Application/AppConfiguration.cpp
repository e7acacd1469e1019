#include <Mirevan/Services/Application/AppConfiguration.h>

#include <Mirevan/Utilities/Localized.h>

#include <Core/DateFormatter.h>

namespace mirevan {

namespace {
// The build's settings of the maker's addresses.
constexpr const char* kWebSite = "https://mirevan.example";
constexpr const char* kMailDomain = "mirevan.example";
constexpr const char* kAppID = "1490331580";

std::optional<platform::URL> urlAt(const std::string& path) {
    return platform::URL::parse(kWebSite + path);
}
}  // namespace

const std::string& AppConfiguration::mailServerAddress() {
    static const std::string value = kMailDomain;
    return value;
}
const std::optional<platform::URL>& AppConfiguration::termsOfServiceURL() {
    static const auto value = urlAt("/legal/terms");
    return value;
}
const std::optional<platform::URL>& AppConfiguration::privacyPolicyURL() {
    static const auto value = urlAt("/legal/privacy-detailed");
    return value;
}
const std::optional<platform::URL>& AppConfiguration::creditsURL() {
    static const auto value = urlAt("/legal/credits");
    return value;
}
const std::optional<platform::URL>& AppConfiguration::crossPlatformArticleURL() {
    static const auto value = platform::URL::parse(localized("cross_platform_article_url"));
    return value;
}
const std::optional<platform::URL>& AppConfiguration::appstoreReviewPage() {
    static const auto value = platform::URL::parse(localized("appstore_review_page"));
    return value;
}
const std::optional<platform::URL>& AppConfiguration::supportPageURL() {
    static const auto value = urlAt("/help");
    return value;
}
const std::optional<platform::URL>& AppConfiguration::webVersionURL() {
    static const auto value = platform::URL::parse("https://web.mirevan.example");
    return value;
}
const std::optional<platform::URL>& AppConfiguration::appStorePageURL() {
    static const auto value =
        platform::URL::parse(std::string("https://apps.mirevan.example/app/id") + kAppID);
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

}  // namespace mirevan
