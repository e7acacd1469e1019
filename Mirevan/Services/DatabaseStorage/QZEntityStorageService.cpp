#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>

#include <Mirevan/Model/Entities/AvatarEntity.h>
#include <Mirevan/Model/Entities/MemoryUnstructuredFactEntity.h>
#include <Mirevan/Model/Entities/QZLibraryEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Model/Entities/QZReminderEntity.h>
#include <Mirevan/Model/Entities/QZSpotlightEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Model/Entities/SavedDiaryContentEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

#include <ObjectStore/DatabaseInstance.h>

#include <system_error>

namespace mirevan {

namespace db = platform::db;

QZEntityStorageService::QZEntityStorageService()
    : scheduler_(std::make_shared<QZPrivateThreadScheduler>("entities.storage")) {}

QZWriteStorageOperation QZEntityStorageService::storageOperation() const {
    return QZWriteStorageOperation(
        scheduler_, [] { return db::DatabaseInstance::defaultInstance(); }, signedInUserId());
}

platform::SignalProducer<platform::Void, platform::ErrorObject> QZEntityStorageService::write(
    QZWriteStorageOperation::Step block) const {
    return storageOperation()
        .beginWriteTransaction()
        .appendBlock(std::move(block))
        .commitWriteTransaction()
        .execute();
}

platform::SignalProducer<platform::Void, platform::ErrorObject>
QZEntityStorageService::markUnfinishedProcessesAsFailed() const {
    return storageOperation()
        .beginWriteTransaction()
        .markUnfinishedProcessesAsFailed()
        .commitWriteTransaction()
        .execute();
}

platform::SignalProducer<platform::Void, platform::ErrorObject>
QZEntityStorageService::importEntitiesWithSignal(
    platform::SignalProducer<std::vector<std::shared_ptr<QZBaseEntity>>, platform::ErrorObject> entities)
    const {
    auto operation = storageOperation();
    return entities
        .flatMap(platform::FlattenStrategy::concat,
                 [operation](std::vector<std::shared_ptr<QZBaseEntity>> batch) {
                     return operation.beginWriteTransaction()
                         .importObjects(std::move(batch))
                         .commitWriteTransaction()
                         .execute();
                 })
        .replay();
}

platform::SignalProducer<platform::Void, platform::ErrorObject>
QZEntityStorageService::overwriteEntitiesWithSignal(
    platform::SignalProducer<std::vector<std::shared_ptr<QZBaseEntity>>, platform::ErrorObject> entities)
    const {
    auto service = *this;
    return entities
        .flatMap(platform::FlattenStrategy::concat,
                 [service](std::vector<std::shared_ptr<QZBaseEntity>> batch) {
                     return service.write([batch = std::move(batch)](db::DatabaseInstance& database) {
                         for (const auto& entity : batch) database.add(entity, db::UpdatePolicy::update);
                     });
                 })
        .replay();
}

void configureDefaultDatabase(const std::filesystem::path& documents) {
    constexpr int kCurrentVersion = 5;
    std::error_code ignored;
    for (int version = 0; version < kCurrentVersion; ++version) {
        const auto name = version == 0 ? std::string("default") : "default_v" + std::to_string(version);
        for (const auto& suffix : {".sqlite", ".sqlite-wal", ".sqlite-shm"})
            std::filesystem::remove(documents / (name + suffix), ignored);
    }
    db::Configuration configuration;
    configuration.path = documents / "default_v5.sqlite";
    configuration.schemaVersion = kCurrentVersion;
    configuration.deleteIfMigrationNeeded = true;
    // Classes reached through links and lists come with the ones named here.
    configuration.classes = {&QZMessageEntity::schema(),
                             &QZMessageReactionEntity::schema(),
                             &QZUserProfileEntity::schema(),
                             &QZChatEntity::schema(),
                             &QZBotEntity::schema(),
                             &AvatarEntity::schema(),
                             &QZLibraryEntity::schema(),
                             &QZSpotlightEntity::schema(),
                             &QZReminderEntity::schema(),
                             &MemoryUnstructuredFactEntity::schema(),
                             &SavedDiaryContentEntity::schema()};
    db::Configuration::setDefaultConfiguration(configuration);
}

}  // namespace mirevan
