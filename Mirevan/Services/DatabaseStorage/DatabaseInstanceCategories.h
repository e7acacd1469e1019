#pragma once

#include <ObjectStore/DatabaseList.h>
#include <Reactive/Disposable.h>
#include <Reactive/Never.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::db {
class DatabaseInstance;
class Object;
}  // namespace platform::db

namespace mirevan {

class QZStringEntity;

// The object layer's helpers on the default database.

// Calls `block` on the main thread after every committed write of the default database.
platform::DisposablePtr qz_addMainThreadNotificationBlock(std::function<void()> block);
// Calls `block` on `scheduler` after every committed write the default database instance of the
// scheduler's thread sees. Disposing removes the registration on that thread.
platform::DisposablePtr qz_addNotificationBlock(std::function<void()> block,
                                                platform::SchedulerPtr scheduler);
// Subscribed on `scheduler`: one value at once, then one after every change notification of the
// scheduler thread's default database instance.
platform::SignalProducer<platform::Void, platform::Never> qz_changesSignalOnScheduler(
    platform::SchedulerPtr scheduler);

// Inside the current write transaction: deletes what the entity refers to (with `totalDelete` also
// the objects with a primary key, which others may share), then the entity itself.
void qz_cascadeDeleteEntity(platform::db::DatabaseInstance& database, const platform::db::Object& entity,
                            bool totalDelete = false);
template <class T>
void qz_cascadeDeleteEntities(platform::db::DatabaseInstance& database,
                              const std::vector<std::shared_ptr<T>>& entities, bool totalDelete = false) {
    for (const auto& entity : entities)
        if (entity) qz_cascadeDeleteEntity(database, *entity, totalDelete);
}

// A stored list's elements as an array.
template <class T>
std::vector<std::shared_ptr<T>> qz_array(const platform::db::DatabaseList<T>& list) {
    std::vector<std::shared_ptr<T>> elements;
    for (const auto& element : list)
        if (element) elements.push_back(element);
    return elements;
}

}  // namespace mirevan
