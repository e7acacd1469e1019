#include <CommonAssets/AppURLs.h>

#include <CommonAssets/Detail/AppURLSettings.h>
#include <CommonAssets/Detail/FatalError.h>

#include <string>

namespace mirevan {

namespace {

platform::URL parsed(const std::string& text) {
    auto url = platform::URL::parse(text);
    if (!url) common_assets_detail::fatalError("The fixed link " + text + " is not a URL");
    return *url;
}

std::string storePage() {
    return "itms-apps:" + std::string(app_url_settings::kAppStoreHost) + "/us/app/apple-store/id" +
           std::string(app_url_settings::kAppStoreId) + "?mt=8";
}

std::string site(std::string_view host, std::string_view path = {}) {
    return "https://" + std::string(host) + std::string(path);
}

}  // namespace

const platform::URL& AppURLs::terms() {
    static const auto url = parsed(site(app_url_settings::kMainSiteHost, "/mirevan/docs/embed/terms"));
    return url;
}

const platform::URL& AppURLs::detailedPrivacy() {
    static const auto url =
        parsed(site(app_url_settings::kMainSiteHost, "/mirevan/docs/embed/detailedprivacy"));
    return url;
}

const platform::URL& AppURLs::credits() {
    static const auto url = parsed(site(app_url_settings::kMainSiteHost, "/mirevan/docs/embed/credits"));
    return url;
}

const platform::URL& AppURLs::helpCenter() {
    static const auto url = parsed(site(app_url_settings::kHelpCenterHost));
    return url;
}

const platform::URL& AppURLs::webApp() {
    static const auto url = parsed(site(app_url_settings::kWebAppHost));
    return url;
}

const platform::URL& AppURLs::appStorePage() {
    static const auto url = parsed(storePage());
    return url;
}

const platform::URL& AppURLs::writeReview() {
    static const auto url = parsed(storePage() + "&action=write-review");
    return url;
}

}  // namespace mirevan
