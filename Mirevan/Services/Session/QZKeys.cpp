#include <Mirevan/Services/Session/QZKeys.h>

#include <Mirevan/Services/Session/QZSessionService.h>

#include <Logger/Logger.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Networking/AppInfo.h>
#include <Runtime/Error.h>

namespace mirevan {

std::string QZKeys::analyticsToken() {
    auto token = AppInfo::infoValue(analyticsTokenInfoKey);
    if (!token) LogWarn("The analytics token is not configured", LogCategoryFlag::analytics);
    return token.value_or("");
}

void QZKeys::requireServiceKeys() {
    std::string missing;
    for (const std::string_view key : {std::string_view(kRequestHashPrefixInfoKey),
                                       QZSessionService::securityTokenPrefixInfoKey, analyticsTokenInfoKey}) {
        const auto value = AppInfo::infoValue(key);
        if (value && !value->empty()) continue;
        if (!missing.empty()) missing += ", ";
        missing += key;
    }
    if (!missing.empty())
        throw platform::Error("The build supplies no value for " + missing +
                              " (the information dictionary of the main bundle, Info.json in its Resources "
                              "folder); the server refuses requests made without them");
}

}  // namespace mirevan
