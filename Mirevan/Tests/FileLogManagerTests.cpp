#include <Mirevan/Utilities/Logging/FileLogManager.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mirevan {
namespace {

namespace fs = std::filesystem;

class FileLogManagerTest : public ::testing::Test {
protected:
    FileLogManagerTest() {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FileLogManagerTest() override { fs::remove_all(folder); }

    platform::ManualClockScope clock;
    fs::path folder = fs::temp_directory_path() / ("mirevan-filelog-" + std::to_string(::getpid()));
    FileLogManager manager{folder, "com.mirevan.app"};
};

TEST_F(FileLogManagerTest, NamesLogFilesWithTheLocalTimeAndRecognisesThem) {
    const auto name = manager.newLogFileName();
    EXPECT_EQ(name, "com.mirevan.app " + FileLogManager::timestamp(clock->now()) + ".log");
    EXPECT_EQ(FileLogManager::parseTimestamp(FileLogManager::timestamp(clock->now())), clock->now());
    EXPECT_TRUE(manager.isLogFile(name));
    EXPECT_FALSE(manager.isLogFile("unity 2026-01-01 00:00:00.log"));
    EXPECT_FALSE(manager.isLogFile("com.mirevan.app 2026-01-01 00:00:00.txt"));
}

TEST_F(FileLogManagerTest, EngineLogFilesAreListedNewestFirstWithoutTheAppsOwn) {
    const auto first = manager.makeEngineLogFile();
    EXPECT_TRUE(fs::exists(first));
    clock->advance(3600);
    std::ofstream(folder / manager.newLogFileName()) << "app";
    const auto second = manager.makeEngineLogFile();
    clock->advance(60);
    const auto third = manager.makeEngineLogFile();
    std::ofstream(folder / "unity garbage.log").close();

    EXPECT_EQ(manager.engineLogFilePaths(), (std::vector<fs::path>{third, second, first}));
}

TEST_F(FileLogManagerTest, MakingAnExistingEngineLogFileKeepsItsContents) {
    const auto path = manager.makeEngineLogFile();
    std::ofstream(path) << "engine started";
    EXPECT_EQ(manager.makeEngineLogFile(), path);
    EXPECT_EQ(fs::file_size(path), std::string("engine started").size());
}

TEST(FileLogManagerListingTest, AFolderThatCannotBeListedHasNoEngineLogs) {
    FileLogManager manager(fs::path("/proc/1/nonexistent-folder"), "Mirevan");
    EXPECT_TRUE(manager.engineLogFilePaths().empty());
}

}  // namespace
}  // namespace mirevan
