#include <Mirevan/Services/Session/QZKeys.h>

#include <Logger/Logger.h>
#include <Networking/AppInfo.h>

namespace mirevan {

std::string QZKeys::analyticsToken() {
    auto token = AppInfo::infoValue(analyticsTokenInfoKey);
    if (!token) LogWarn("The analytics token is not configured", LogCategoryFlag::analytics);
    return token.value_or("");
}

}  // namespace mirevan
