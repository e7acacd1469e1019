#include <Mirevan/Services/Sync/History/QZTokenizedEventDispatcher.h>

#include <Core/JSONText.h>
#include <Logger/Logger.h>

#include <nlohmann/json.hpp>

#include <map>

namespace mirevan::tokenized {

platform::JSONValue requestPayload(const platform::JSONValue* parameters,
                                   const platform::JSONValue& additional) {
    auto payload = parameters && parameters->is_object() ? *parameters : platform::JSONValue::object();
    if (additional.is_object())
        for (const auto& [key, value] : additional.items()) payload[key] = value;
    return payload;
}

const std::shared_ptr<const void>& handlerOwner(const std::string& eventName) {
    static std::map<std::string, std::shared_ptr<const void>, std::less<>> owners;
    auto& owner = owners[eventName];
    if (!owner) owner = std::make_shared<const int>(0);
    return owner;
}

void logUnsolicitedMappingFailure(const std::string& eventName) {
    LogError("Failed to parse response for " + eventName + " event");
}

void logAnswerMappingFailure(const platform::JSONValue& payload, const platform::ErrorObject& error) {
    // The payload holds the user's conversation: only its size goes to the log.
    LogError([&] {
        return "Failed to parse response of " + std::to_string(platform::serializeJSON(payload).size()) +
               " bytes, error: " + error.localizedDescription();
    });
}

}  // namespace mirevan::tokenized
