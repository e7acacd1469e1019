#include <Mirevan/Services/DatabaseStorage/MigrationService.h>

#include <Mirevan/Model/Entities/QZLibraryEntity.h>
#include <Mirevan/Model/Entities/QZMissionEntity.h>
#include <Mirevan/Model/Entities/QZSpotlightEntity.h>
#include <Mirevan/Model/Entities/TrackEntity.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <KeyValueStorage/TypedDefaults.h>
#include <Logger/Logger.h>

#include <Core/FileManager.h>
#include <Core/UserDefaults.h>
#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <string>
#include <system_error>

namespace mirevan {
namespace {

constexpr std::string_view kMigrationVersionKey = "migrationVersion";

bool isJSONData(const platform::Data& data) {
    const auto& bytes = data.bytes();
    return nlohmann::json::accept(bytes.begin(), bytes.end());
}

// The JSON form of a value stored before values were kept as JSON data; none for data, which is
// either JSON already or of a form this step does not know.
std::optional<std::string> jsonText(const platform::UserDefaults::Value& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::string> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, platform::Data>)
                return std::nullopt;
            else if constexpr (std::is_same_v<V, platform::Date>)
                return nlohmann::json(v.timeIntervalSinceReferenceDate()).dump();
            else
                return nlohmann::json(v).dump();
        },
        value);
}

}  // namespace

MigrationService& MigrationService::shared() {
    static MigrationService service(
        Mirevan::DefaultsStorage::shared(),
        standardSteps(platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches),
                      clearStoredLibrary));
    return service;
}

MigrationService::MigrationService(std::shared_ptr<platform::UserDefaults> appDefaults, Steps steps)
    : appDefaults_(std::move(appDefaults)), steps_(std::move(steps)) {}

MigrationService::Steps MigrationService::standardSteps(std::filesystem::path caches,
                                                        std::function<void()> clearLibrary) {
    return {
        {3,
         [] {
             for (const auto* suite : {"qzDefaultsStorage", "DevConfig", "PersonalDefaultsStorage"})
                 rewriteDefaultsAsJSON(*platform::UserDefaults::suite(suite));
         }},
        {4, [caches = std::move(caches)] { removeLegacyScreenshots(caches); }},
        {5, [] { removeBotImageStates(*platform::UserDefaults::suite("PersonalDefaultsStorage")); }},
        {6, std::move(clearLibrary)},
    };
}

int MigrationService::migrationVersion() const {
    return TypedDefaults::load<int>(*appDefaults_, kMigrationVersionKey).value_or(0);
}

void MigrationService::migrateNow() {
    for (int version = migrationVersion() + 1; version <= kCurrentVersion; ++version) {
        if (const auto step = steps_.find(version); step != steps_.end() && step->second) {
            try {
                step->second();
            } catch (const std::exception& error) {
                Logger::logError(
                    "Migration to version " + std::to_string(version) + " failed: " + error.what(), __FILE__,
                    __func__, __LINE__);
                return;
            }
        }
        TypedDefaults::save(*appDefaults_, version, kMigrationVersionKey);
        Logger::logDatabaseInfo("Migrated stored data to version " + std::to_string(version), __FILE__,
                                __func__, __LINE__);
    }
}

platform::Task<void> MigrationService::migrate() {
    migrateNow();
    co_return;
}

void MigrationService::rewriteDefaultsAsJSON(platform::UserDefaults& defaults) {
    for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
        if (!key.starts_with(TypedDefaults::keyPrefix)) continue;
        if (const auto* data = std::get_if<platform::Data>(&value); data && isJSONData(*data)) continue;
        if (const auto text = jsonText(value)) defaults.set(key, platform::Data(*text));
    }
}

void MigrationService::removeLegacyScreenshots(const std::filesystem::path& caches) {
    for (const auto* folder : {"ar_screenshots", "main_screenshots"}) {
        std::error_code ignored;
        std::filesystem::remove(caches / folder / "screen.jpg", ignored);
    }
}

void MigrationService::removeBotImageStates(platform::UserDefaults& personalDefaults) {
    for (const auto* key : {"botScreenshotState", "botImagesState"})
        personalDefaults.removeObject(TypedDefaults::storedKey(key));
}

void MigrationService::clearStoredLibrary() {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->write([&] {
        database->remove(database->objects<QZLibraryEntity>());
        database->remove(database->objects<TrackEntity>());
        std::optional<std::string> keptMission;
        if (auto spotlight = database->objects<QZSpotlightEntity>().first())
            if (auto mission = spotlight->currentMission.get()) keptMission = mission->id;
        database->remove(database->objects<QZMissionEntity>().where("id != %@", keptMission));
    });
}

}  // namespace mirevan
