#pragma once

#include <Mirevan/Services/Users/RelationshipStatusID.h>

#include <Core/ErrorObject.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

#include <optional>

namespace mirevan {

// The signed-in user's relationship status with the bot, for the newer layer's screens.
class UserService {
public:
    virtual ~UserService() = default;
    // The stored profile's status, once, then the end; none without a profile or a known status.
    virtual platform::AnyPublisher<std::optional<RelationshipStatusID>, platform::ErrorObject>
    myRelationshipStatus() = 0;
    // Sends no values: completes once the server has stored the status, or fails.
    virtual platform::AnyPublisher<platform::Void, platform::ErrorObject> setRelationshipStatus(
        const RelationshipStatusID& status) = 0;
};

}  // namespace mirevan
