#pragma once

#include <optional>
#include <string>

namespace mirevan {

// What the experiments read of the remote configuration.
class RemoteConfigReading {
public:
    virtual ~RemoteConfigReading() = default;
    // Absent when the remote configuration holds no value for the key.
    virtual std::optional<bool> boolValue(const std::string& key) const = 0;
    // Absent when there is no value for the key or it is empty text.
    virtual std::optional<std::string> stringValue(const std::string& key) const = 0;
};

}  // namespace mirevan
