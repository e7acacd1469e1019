#include <Mirevan/Utilities/UnityContentVersion.h>

#include <Core/Bundle.h>

namespace mirevan::Unity {

namespace {

constexpr const char* kBuiltInContentVersion = "1";

}  // namespace

std::string contentVersion() {
    const auto configured = platform::Bundle::main().infoValue("MirevanUnityContentVersion");
    return configured && !configured->empty() ? *configured : kBuiltInContentVersion;
}

}  // namespace mirevan::Unity
