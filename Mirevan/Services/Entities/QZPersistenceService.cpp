#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <mutex>

namespace mirevan {

platform::SignalProducer<QZEntities, platform::ErrorObject> QZPersistenceService::persistJSONFromSignal(
    platform::SignalProducer<platform::JSONValue, platform::ErrorObject> json,
    const platform::db::ObjectSchema& entityClass) const {
    using Result = platform::SignalProducer<QZEntities, platform::ErrorObject>;
    auto storage = storage_;
    const auto* schema = &entityClass;
    return Result([storage, schema, json](platform::Observer<QZEntities, platform::ErrorObject> observer, platform::Lifetime) {
               struct State {
                   std::mutex mutex;
                   int pending = 0;
                   bool sourceDone = false;
                   bool finished = false;
               };
               auto state = std::make_shared<State>();
               auto finishIfDone = [state, observer] {
                   std::lock_guard lock(state->mutex);
                   if (state->finished || !state->sourceDone || state->pending > 0) return;
                   state->finished = true;
                   observer.sendCompleted();
               };
               auto fail = [state, observer](platform::ErrorObject error) {
                   std::lock_guard lock(state->mutex);
                   if (state->finished) return;
                   state->finished = true;
                   observer.sendFailed(std::move(error));
               };
               json.subscribeNext(
                   [=](platform::JSONValue value) {
                       {
                           std::lock_guard lock(state->mutex);
                           if (state->finished) return;
                           ++state->pending;
                       }
                       // Mapped inside the write: JSON that does not map fails it before anything is stored.
                       auto entities = std::make_shared<QZEntities>();
                       storage->storageOperation()
                           .beginWriteTransaction()
                           .appendBlock([entities, schema, value](platform::db::DatabaseInstance& database) {
                               *entities = QZEntityMapperService::mapEntities(*schema, value);
                               importEntities(database, *entities);
                           })
                           .commitWriteTransaction()
                           .execute()
                           .subscribeNext([observer, entities](platform::Void) { observer.send(*entities); }, fail,
                                          [state, finishIfDone] {
                                              {
                                                  std::lock_guard lock(state->mutex);
                                                  --state->pending;
                                              }
                                              finishIfDone();
                                          });
                   },
                   fail,
                   [state, finishIfDone] {
                       {
                           std::lock_guard lock(state->mutex);
                           state->sourceDone = true;
                       }
                       finishIfDone();
                   });
           })
        .replay();
}

platform::SignalProducer<platform::Void, platform::ErrorObject> QZPersistenceService::markMessageWithClientId(
    std::string clientId, std::int64_t status) const {
    return storage_->write([clientId = std::move(clientId), status](platform::db::DatabaseInstance& database) {
        if (auto message = database.object<QZMessageEntity>(clientId)) {
            message->status = status;
            database.add(message, platform::db::UpdatePolicy::update);
        }
    });
}

}  // namespace mirevan
