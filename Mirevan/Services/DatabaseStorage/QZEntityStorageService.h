#pragma once

#include <Mirevan/Services/DatabaseStorage/QZWriteStorageOperation.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mirevan {

class QZPrivateThreadScheduler;

// Writes of the entity store, one at a time and in order, on the private thread "thread.entities.storage".
class QZEntityStorageService {
public:
    QZEntityStorageService();

    // Where the imports learn who is signed in (the identity service's user id), read each time an
    // operation is made; unset, imports know no signed-in user.
    void setSignedInUserId(std::function<std::optional<std::string>()> signedInUserId) {
        signedInUserId_ = std::move(signedInUserId);
    }
    std::optional<std::string> signedInUserId() const {
        return signedInUserId_ ? signedInUserId_() : std::nullopt;
    }

    // A new empty operation bound to the write thread and its database instance.
    QZWriteStorageOperation storageOperation() const;
    // Runs `block` in one write transaction on the write thread; sends one value when committed.
    platform::SignalProducer<platform::Void, platform::ErrorObject> write(
        QZWriteStorageOperation::Step block) const;
    // Imports every list of entities the signal sends, each in its own write; completes after the last.
    platform::SignalProducer<platform::Void, platform::ErrorObject> importEntitiesWithSignal(
        platform::SignalProducer<std::vector<std::shared_ptr<QZBaseEntity>>, platform::ErrorObject> entities)
        const;

    // At launch: in one write, messages left being sent become failed and image uploads left running
    // go back to waiting.
    platform::SignalProducer<platform::Void, platform::ErrorObject> markUnfinishedProcessesAsFailed() const;
    // For every list the signal sends, one write that adds each entity or updates it by primary key.
    // Started at once, replayed.
    platform::SignalProducer<platform::Void, platform::ErrorObject> overwriteEntitiesWithSignal(
        platform::SignalProducer<std::vector<std::shared_ptr<QZBaseEntity>>, platform::ErrorObject> entities)
        const;

    const std::shared_ptr<QZPrivateThreadScheduler>& scheduler() const { return scheduler_; }

private:
    std::shared_ptr<QZPrivateThreadScheduler> scheduler_;
    std::function<std::optional<std::string>()> signedInUserId_;
};

// The store's configuration: the file "default_v5" in Documents (files of earlier versions are deleted),
// made anew when the stored schema does not match. Sets it as the default configuration.
void configureDefaultDatabase(const std::filesystem::path& documents);

}  // namespace mirevan
