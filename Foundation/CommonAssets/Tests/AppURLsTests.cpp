#include <CommonAssets/AppURLs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mirevan::AppURLs;

// With the build's default settings.
TEST(AppURLsTests, LinksAreMadeFromTheBuildsHostsAndStoreId) {
    struct Case {
        const platform::URL& url;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {AppURLs::terms(), "https://mirevan.example.com/mirevan/docs/embed/terms"},
        {AppURLs::detailedPrivacy(), "https://mirevan.example.com/mirevan/docs/embed/detailedprivacy"},
        {AppURLs::credits(), "https://mirevan.example.com/mirevan/docs/embed/credits"},
        {AppURLs::helpCenter(), "https://help.mirevan.example.com"},
        {AppURLs::webApp(), "https://web.mirevan.example.com"},
        {AppURLs::appStorePage(), "itms-apps:apps.example.com/us/app/apple-store/id0000000000?mt=8"},
        {AppURLs::writeReview(),
         "itms-apps:apps.example.com/us/app/apple-store/id0000000000?mt=8&action=write-review"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.url.absoluteString(), c.expected);
    EXPECT_EQ(AppURLs::appStorePage().scheme(), "itms-apps");
    EXPECT_EQ(AppURLs::writeReview().query(), "mt=8&action=write-review");
}
