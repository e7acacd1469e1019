#pragma once

#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace mirevan {

class QZEntityStorageService;
class QZMessageEntity;

// Stores chat messages, the user's outgoing ones and the server's, each batch in one write, and tells
// the delivery side when a write has finished (so stored own messages get sent).
class QZMessagePersistence {
public:
    explicit QZMessagePersistence(std::shared_ptr<QZEntityStorageService> storage);

    // Called on the main thread after each finished write of messages.
    void setOnMessagesStored(std::function<void()> onStored) { onStored_ = std::move(onStored); }

    using Completion = std::function<void(std::optional<platform::ErrorObject>)>;

    // Imports the messages in one write; `done` runs on the main thread with the error, if any.
    void persistMessageEntities(std::vector<std::shared_ptr<QZMessageEntity>> messages, Completion done = {}) const;

    // Maps message JSON (an object or an array) and stores it in one write. A stored message from
    // someone else with the same server id hands its client id to the new one and is replaced.
    // `done` runs on the main thread with the mapping or storage error, if any.
    void persistMessageFromJSON_withUpdatedTime(platform::JSONValue json, Completion done = {}) const;

private:
    void finish(platform::SignalProducer<platform::Void, platform::ErrorObject> write, Completion done) const;

    std::shared_ptr<QZEntityStorageService> storage_;
    std::function<void()> onStored_;
};

}  // namespace mirevan
