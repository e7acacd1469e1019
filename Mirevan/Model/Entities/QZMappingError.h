#pragma once

#include <Core/ErrorObject.h>

#include <string>

namespace mirevan {

inline constexpr std::string_view kQZJSONAdapterErrorDomain = "QZJSONAdapterErrorDomain";

// JSON that does not fit an entity's key-path table.
class QZMappingError : public platform::ErrorObject {
public:
    explicit QZMappingError(const std::string& reason)
        : platform::ErrorObject(std::string(kQZJSONAdapterErrorDomain), 1,
                                {{std::string(platform::kLocalizedDescriptionKey), reason}}) {}
};

}  // namespace mirevan
