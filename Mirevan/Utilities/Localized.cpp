#include <Mirevan/Utilities/Localized.h>

#include <map>

namespace mirevan {

namespace {
const std::map<std::string, std::string, std::less<>>& englishTable() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"app_needs_update_alert", "Update required"},
        {"app_needs_update_alert_action", "Update"},
        {"cancel", "Cancel"},
        {"ok", "OK"},
        {"cross_platform_article_url", "https://mirevan.example/help/cross-platform"},
        {"appstore_review_page", "https://apps.mirevan.example/app/id1490331580?action=write-review"},
        {"onetime_login_sign_out_title", "Sign in with this link?"},
        {"onetime_login_sign_out_message", "You will be signed out of this device first."},
        {"onetime_login_sign_out_action", "Sign out"},
        {"placeholder_auth", "Sign in"},
        {"placeholder_auth_message", "Signing in arrives in a later version."},
        {"placeholder_onboarding", "Welcome"},
        {"placeholder_main_scene", "Your chat"},
        {"placeholder_loading", "Loading"},
        {"placeholder_mail", "Mail"},
        {"placeholder_browser", "Web page"},
        {"placeholder_dev_settings", "Developer settings"},
        {"placeholder_close", "Close"},
    };
    return table;
}
}  // namespace

std::string localized(std::string_view key) {
    const auto& table = englishTable();
    if (const auto it = table.find(key); it != table.end()) return it->second;
    return std::string(key);
}

}  // namespace mirevan
