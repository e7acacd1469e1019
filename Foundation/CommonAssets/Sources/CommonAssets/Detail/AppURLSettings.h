#pragma once

#include <string_view>

// The build's settings for the fixed links (made by the build from its cache variables).
namespace mirevan::app_url_settings {

extern const std::string_view kMainSiteHost;
extern const std::string_view kHelpCenterHost;
extern const std::string_view kWebAppHost;
extern const std::string_view kAppStoreHost;
extern const std::string_view kAppStoreId;

}  // namespace mirevan::app_url_settings
