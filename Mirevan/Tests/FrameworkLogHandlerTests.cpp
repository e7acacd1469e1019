#include <Mirevan/Utilities/Logging/FileLogManager.h>
#include <Mirevan/Utilities/Logging/FrameworkLogHandler.h>
#include <Mirevan/Utilities/Logging/LogFramework.h>

#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mirevan {
namespace {

namespace fs = std::filesystem;

class TemporaryFolder {
public:
    TemporaryFolder() {
        path_ = fs::temp_directory_path() /
                ("mirevan-logs-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TemporaryFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    fs::path path_;
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FrameworkLogHandlerTest : public ::testing::Test {
protected:
    FrameworkLogHandlerTest() {
        framework.addFileOutput(manager, FrameworkLogHandler::kRollingPeriod,
                                FrameworkLogHandler::kMaximumNumberOfLogFiles);
    }

    std::string written() {
        framework.flush();
        const auto files = manager->sortedLogFilePaths();
        return files.empty() ? std::string() : readAll(files.front());
    }

    platform::ManualClockScope clock;
    TemporaryFolder folder;
    std::shared_ptr<FileLogManager> manager = std::make_shared<FileLogManager>(folder.path(), "Mirevan");
    platform::TemporaryHome home;
    DevConfiguration devConfig{DistributionEnvironment::store};
    LogFramework framework;
};

TEST_F(FrameworkLogHandlerTest, RejectedEntriesNeverBuildTheirMessage) {
    FrameworkLogHandler handler(LogLevel(3), LogCategories{LogCategoryFlag::network}, devConfig, framework);
    int built = 0;
    const auto message = [&] {
        ++built;
        return std::string("built");
    };
    handler.log(message, LogLevelFlag::info, std::nullopt, "f.cpp", "f", 1);
    handler.log(message, LogLevelFlag::warning, LogCategoryFlag::chat, "f.cpp", "f", 2);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(written(), "");

    handler.log(message, LogLevelFlag::warning, std::nullopt, "f.cpp", "f", 3);
    EXPECT_EQ(built, 1);
    EXPECT_NE(written().find("\u26A0\uFE0F built"), std::string::npos);
}

TEST_F(FrameworkLogHandlerTest, LinesCarryMarkerCategoryAndFrameworkSeverity) {
    FrameworkLogHandler handler(LogLevel(31), LogCategories::all, devConfig, framework);
    handler.log("up", LogLevelFlag::info, LogCategoryFlag::network, "f.cpp", "f", 1);
    handler.log("news", LogLevelFlag::trace, LogCategoryFlag::whatsNew, "f.cpp", "f", 2);
    handler.log("probe", LogLevelFlag::debug, std::nullopt, "f.cpp", "f", 3);

    const auto text = written();
    EXPECT_NE(text.find("[info] \u2139\uFE0F [network] up\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[debug] \U0001F440 [whatsNew] news\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[debug] \U0001F52C probe\n"), std::string::npos) << text;
}

TEST_F(FrameworkLogHandlerTest, ErrorsAreWrittenBeforeTheCallReturnsWithTheCallStack) {
    FrameworkLogHandler handler(LogLevel::error, LogCategories{}, devConfig, framework);
    handler.log("boom", LogLevelFlag::error, std::nullopt, "f.cpp", "f", 1);

    // No flush: the file must already hold the entry.
    const auto files = manager->sortedLogFilePaths();
    ASSERT_EQ(files.size(), 1u);
    const auto text = readAll(files.front());
    const auto at = text.find("[error] \U0001F534 boom\n\n");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GT(text.size(), at + std::string("[error] \U0001F534 boom\n\n").size() + 1);
}

TEST_F(FrameworkLogHandlerTest, LogFilesRollAfterTwoDaysAndOnlySevenAreKept) {
    FrameworkLogHandler handler(LogLevel::info, LogCategories{}, devConfig, framework);
    for (int day = 0; day < 20; day += 2) {
        handler.log([day] { return "day " + std::to_string(day); }, LogLevelFlag::info, std::nullopt, "f.cpp",
                    "f", 1);
        framework.flush();
        clock->advance(FrameworkLogHandler::kRollingPeriod - 1);
        handler.log("same file", LogLevelFlag::info, std::nullopt, "f.cpp", "f", 1);
        clock->advance(1);
    }
    framework.flush();

    const auto files = manager->sortedLogFilePaths();
    ASSERT_EQ(files.size(), 7u);
    const auto newest = readAll(files.front());
    EXPECT_NE(newest.find("day 18"), std::string::npos) << newest;
    EXPECT_NE(newest.find("same file"), std::string::npos) << newest;
    EXPECT_EQ(newest.find("day 16"), std::string::npos) << newest;
}

}  // namespace
}  // namespace mirevan
