#include <Utilities/ExceptionCatcher.h>

#include <Core/Exception.h>

namespace mirevan {

bool ExceptionCatcherBridge::catchException(const std::function<void()>& block,
                                            std::optional<platform::ErrorObject>& error) {
    try {
        block();
        return true;
    } catch (const platform::Exception& exception) {
        const auto& info = exception.userInfo();
        error.emplace(exception.name(), 0, platform::ErrorObject::UserInfo(info.begin(), info.end()));
        return false;
    }
}

void ExceptionCatcher::catchException(const std::function<void()>& block) {
    std::optional<platform::ErrorObject> error;
    if (!ExceptionCatcherBridge::catchException(block, error)) throw *error;
}

}  // namespace mirevan
