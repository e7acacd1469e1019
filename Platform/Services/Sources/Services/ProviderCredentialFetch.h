#pragma once

#include <Core/ErrorObject.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::services {

// Asks the local identity service's provider route `path` ("apple/authorize", "google/authorize")
// for a signed credential with the JSON object `body`; the answer's JSON text or the error reaches
// `completion` on the main thread.
void fetchProviderCredential(
    const std::string& path, const std::string& body,
    std::function<void(std::optional<std::string>, std::optional<ErrorObject>)> completion);

}  // namespace platform::services
