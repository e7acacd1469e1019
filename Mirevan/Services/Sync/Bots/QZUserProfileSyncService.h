#pragma once

#include <Core/JSONValue.h>

#include <memory>

namespace mirevan {

class QZPersistenceService;
class QZSocketClient;

// Writes the user profile of every "user_profile" event the server pushes into the entity store.
// Main thread only.
class QZUserProfileSyncService : public std::enable_shared_from_this<QZUserProfileSyncService> {
public:
    QZUserProfileSyncService(std::shared_ptr<QZSocketClient> socketClient,
                             std::shared_ptr<QZPersistenceService> persistence);

    // Registers the "user_profile" handler; once, after construction.
    void wakeUp();

private:
    void handle(const platform::JSONValue& payload);

    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZPersistenceService> persistence_;
};

}  // namespace mirevan
