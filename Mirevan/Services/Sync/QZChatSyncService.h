#pragma once

#include <Reactive/Disposable.h>

#include <memory>

namespace mirevan {

class QZHTTPClient;
class QZPersistenceService;
class QZSocketClient;
class QZSyncService;

// Keeps the stored personal chat in step with the server: stores every "personal_bot_chat" push, and
// fetches and stores the chat each time the session is (again) connected. Main thread.
class QZChatSyncService : public std::enable_shared_from_this<QZChatSyncService> {
public:
    struct Dependencies {
        std::shared_ptr<QZSocketClient> socketClient;
        std::shared_ptr<QZPersistenceService> persistence;
        std::shared_ptr<QZSyncService> syncService;
        std::shared_ptr<QZHTTPClient> httpClient;
    };

    explicit QZChatSyncService(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

    // Sets up the push handler and the fetch on every connection.
    void wakeUp();

private:
    void fetchChat();

    Dependencies dependencies_;
    platform::DisposablePtr connectedObservation_;
};

// Reports a change of the relationship status, by its index in the list of statuses (0 to 5).
void logRelationshipStatusChange(int statusIndex);

}  // namespace mirevan
