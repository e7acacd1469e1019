#pragma once

#include <string>

namespace mirevan::Unity {

// The version of the 3D scene content this build carries: the main bundle's
// "MirevanUnityContentVersion" when set, else the version built in. Sent to the server and used to
// name packaged scene resources.
std::string contentVersion();

}  // namespace mirevan::Unity
