#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/QZLibraryEntity.h>
#include <Mirevan/Model/Entities/QZMissionEntity.h>
#include <Mirevan/Model/Entities/QZSpotlightEntity.h>
#include <Mirevan/Model/Entities/TrackEntity.h>
#include <Mirevan/Services/DatabaseStorage/MigrationService.h>

#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/TypedDefaults.h>

#include <Core/Data.h>
#include <Core/UserDefaults.h>
#include <Runtime/Diagnostics.h>

#include <fstream>
#include <string>

using namespace mirevan;
namespace db = platform::db;

namespace {

class MigrationServiceTests : public EntityStoreFixture {
protected:
    std::shared_ptr<platform::UserDefaults> appDefaults() {
        return platform::UserDefaults::suite("qzDefaultsStorage");
    }
    void storeVersion(int version) { TypedDefaults::save(*appDefaults(), version, "migrationVersion"); }
    static std::string text(const platform::UserDefaults::Value& value) {
        const auto* data = std::get_if<platform::Data>(&value);
        return data ? std::string(data->bytes().begin(), data->bytes().end()) : "(not data)";
    }

    platform::TemporaryHome home_;
};

}  // namespace

TEST_F(MigrationServiceTests, EachEarlierVersionRunsTheStepsAfterItInOrder) {
    for (int stored = 0; stored <= MigrationService::kCurrentVersion; ++stored) {
        appDefaults()->removePersistentDomain();
        if (stored > 0) storeVersion(stored);
        std::vector<int> ran;
        MigrationService::Steps steps;
        for (int version = 1; version <= MigrationService::kCurrentVersion; ++version)
            if (version != 2)
                steps[version] = [&ran, version] { ran.push_back(version); };  // 2 has nothing to do
        MigrationService service(appDefaults(), steps);

        service.migrateNow();

        std::vector<int> expected;
        for (int version = stored + 1; version <= MigrationService::kCurrentVersion; ++version)
            if (version != 2) expected.push_back(version);
        EXPECT_EQ(ran, expected) << "from version " << stored;
        EXPECT_EQ(service.migrationVersion(), MigrationService::kCurrentVersion) << "from version " << stored;
    }
}

TEST_F(MigrationServiceTests, AFailedStepKeepsTheVersionBeforeItAndRunsAgainNextTime) {
    int attempts = 0;
    bool failing = true;
    MigrationService service(appDefaults(), {{4, [&] {
                                                  ++attempts;
                                                  if (failing) throw std::runtime_error("disk full");
                                              }}});
    storeVersion(2);
    platform::blockingWait(service.migrate());
    EXPECT_EQ(service.migrationVersion(), 3);

    failing = false;
    platform::blockingWait(service.migrate());
    EXPECT_EQ(service.migrationVersion(), MigrationService::kCurrentVersion);
    EXPECT_EQ(attempts, 2);
}

TEST_F(MigrationServiceTests, DefaultsOfTheEarlierFormBecomeJSONData) {
    auto defaults = platform::UserDefaults::suite("DevConfig");
    defaults->set("ai.mirevan.flag", true);
    defaults->set("ai.mirevan.count", std::int64_t{42});
    defaults->set("ai.mirevan.host", std::string("dev.example"));
    defaults->set("ai.mirevan.ids", std::vector<std::string>{"a", "b"});
    defaults->set("ai.mirevan.since", platform::Date::fromTimeIntervalSinceReferenceDate(10));
    defaults->set("ai.mirevan.json", platform::Data(std::string_view(R"({"k":1})")));
    defaults->set("foreign", std::string("left alone"));

    MigrationService::rewriteDefaultsAsJSON(*defaults);

    const auto all = defaults->dictionaryRepresentation();
    EXPECT_EQ(text(all.at("ai.mirevan.flag")), "true");
    EXPECT_EQ(text(all.at("ai.mirevan.count")), "42");
    EXPECT_EQ(text(all.at("ai.mirevan.host")), "\"dev.example\"");
    EXPECT_EQ(text(all.at("ai.mirevan.ids")), R"(["a","b"])");
    EXPECT_EQ(text(all.at("ai.mirevan.since")), "10.0");
    EXPECT_EQ(text(all.at("ai.mirevan.json")), R"({"k":1})");
    EXPECT_EQ(std::get<std::string>(all.at("foreign")), "left alone");
    EXPECT_EQ(TypedDefaults::load<std::string>(*defaults, "host"),
              "dev.example");  // readable the current way
}

TEST_F(MigrationServiceTests, LegacyScreenshotsAndBotImageStatesAreRemoved) {
    const auto caches = home_.path() / "caches";
    for (const auto* folder : {"ar_screenshots", "main_screenshots"}) {
        std::filesystem::create_directories(caches / folder);
        std::ofstream(caches / folder / "screen.jpg") << "jpeg";
    }
    std::ofstream(caches / "main_screenshots" / "other.jpg") << "jpeg";
    MigrationService::removeLegacyScreenshots(caches);
    EXPECT_FALSE(std::filesystem::exists(caches / "ar_screenshots" / "screen.jpg"));
    EXPECT_FALSE(std::filesystem::exists(caches / "main_screenshots" / "screen.jpg"));
    EXPECT_TRUE(std::filesystem::exists(caches / "main_screenshots" / "other.jpg"));
    MigrationService::removeLegacyScreenshots(home_.path() / "nothing here");  // no folders: nothing happens

    auto personal = platform::UserDefaults::suite("PersonalDefaultsStorage");
    for (const auto* key :
         {"ai.mirevan.botScreenshotState", "ai.mirevan.botImagesState", "ai.mirevan.botPhotosState"})
        personal->set(key, platform::Data(std::string_view("{}")));
    MigrationService::removeBotImageStates(*personal);
    const auto left = personal->dictionaryRepresentation();
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.contains("ai.mirevan.botPhotosState"));
}

TEST_F(MigrationServiceTests, VersionSixClearsTheLibraryButKeepsTheSpotlightsMission) {
    ASSERT_FALSE(run(storage_->write([](db::DatabaseInstance& d) {
        auto library = std::make_shared<QZLibraryEntity>();
        auto track = std::make_shared<TrackEntity>();
        track->id = "t-1";
        library->tracks.append(track);
        d.add(library, db::UpdatePolicy::update);
        for (const auto* id : {"m-1", "m-2"}) {
            auto mission = std::make_shared<QZMissionEntity>();
            mission->id = id;
            d.add(mission, db::UpdatePolicy::update);
        }
        auto spotlight = std::make_shared<QZSpotlightEntity>();
        spotlight->currentMission = d.object<QZMissionEntity>("m-2");
        d.add(spotlight, db::UpdatePolicy::update);
    })));
    MigrationService service(
        appDefaults(), MigrationService::standardSteps(home_.path(), MigrationService::clearStoredLibrary));
    storeVersion(5);
    service.migrateNow();

    auto database = mainDatabase();
    EXPECT_EQ(database->objects<QZLibraryEntity>().count(), 0u);
    EXPECT_EQ(database->objects<TrackEntity>().count(), 0u);
    ASSERT_EQ(database->objects<QZMissionEntity>().count(), 1u);
    EXPECT_EQ(database->objects<QZMissionEntity>().first()->id, "m-2");
    EXPECT_EQ(database->objects<QZSpotlightEntity>().count(), 1u);
}

TEST(DefaultDatabaseTests, AStoredSchemaThatDiffersIsDeletedRecreatedAndReported) {
    platform::TemporaryHome home;
    const auto documents = home.path() / "Documents";
    std::filesystem::create_directories(documents);
    {
        // The same file as an earlier model wrote it: another schema version, other classes.
        db::Configuration earlier;
        earlier.path = documents / "default_v5.sqlite";
        earlier.schemaVersion = 4;
        earlier.classes = {&QZLibraryEntity::schema()};
        auto database = db::DatabaseInstance::open(earlier);
        database->write([&] { database->add(std::make_shared<QZLibraryEntity>()); });
    }
    std::vector<std::string> reported;
    platform::setDiagnosticSink(
        [&](platform::DiagnosticLevel, std::string_view message) { reported.emplace_back(message); });

    configureDefaultDatabase(documents);
    {
        auto database = db::DatabaseInstance::defaultInstance();
        EXPECT_EQ(database->objects<QZLibraryEntity>().count(), 0u);
        database->write([&] { database->add(std::make_shared<QZLibraryEntity>()); });  // and usable
    }
    platform::setDiagnosticSink({});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("default_v5.sqlite"), std::string::npos);
}
