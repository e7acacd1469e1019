#pragma once

#include <Core/URL.h>

namespace mirevan {

// The fixed links the app opens. The hosts and the store id are settings of the build
// (MIREVAN_MAIN_SITE_HOST, MIREVAN_HELP_CENTER_HOST, MIREVAN_WEB_APP_HOST, MIREVAN_APP_STORE_HOST,
// MIREVAN_APP_STORE_ID); each link is made once, on first use.
struct AppURLs {
    static const platform::URL& terms();
    static const platform::URL& detailedPrivacy();
    static const platform::URL& credits();
    static const platform::URL& helpCenter();
    static const platform::URL& webApp();
    // The app's page in the store ("itms-apps:<host>/us/app/apple-store/id<id>?mt=8").
    static const platform::URL& appStorePage();
    // The store page's review form.
    static const platform::URL& writeReview();
};

}  // namespace mirevan
