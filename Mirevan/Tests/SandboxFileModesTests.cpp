#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>
#include <Mirevan/Utilities/Logging/FileLogManager.h>
#include <Mirevan/Utilities/Logging/LogFramework.h>

#include <Core/FileManager.h>
#include <Core/OutputStream.h>
#include <Core/UserDefaults.h>
#include <CoreTesting/TemporaryHome.h>
#include <Experiments/FileExperimentsConfigStorage.h>
#include <Net/URLCache.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/RunLoop.h>
#include <Security/KeychainStore.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace mirevan;
namespace fs = std::filesystem;

namespace {

// Every entry under `root` with its mode, one line each ("Documents/a.txt 600").
std::vector<std::string> modesUnder(const fs::path& root) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(info.st_mode & 07777));
        lines.push_back(fs::relative(entry.path(), root).string() + (S_ISDIR(info.st_mode) ? "/ " : " ") +
                        mode);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// Under the usual umask (022) everything the app writes into its data root is the user's alone:
// folders 0700, files 0600, the database and its journal too.
TEST(SandboxFileModesTests, EveryFolderAndFileOfTheSandboxIsPrivate) {
    platform::TemporaryHome temporary;
    // The app creates its root itself.
    const fs::path root = temporary.path() / "app";
    ::setenv("MIREVAN_HOME", root.c_str(), 1);
    const mode_t previousMask = ::umask(022);

    auto& files = platform::FileManager::defaultManager();
    files.write(platform::Data(std::string("note")),
                files.path(platform::SearchPathDirectory::documents) / "a.txt");
    files.createDirectory(files.temporaryDirectory() / "upload" / "parts");
    const auto stream = platform::OutputStream::toFile(files.temporaryDirectory() / "upload" / "parts" / "1");
    stream->open();
    stream->close();
    platform::UserDefaults::suite("personal.defaults.u1")->set("email", std::string("a@b.c"));

    configureDefaultDatabase(files.path(platform::SearchPathDirectory::documents));
    {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        auto profile = std::make_shared<QZUserProfileEntity>();
        profile->id = "u1";
        database->write([&] { database->add(profile, platform::db::UpdatePolicy::update); });
    }

    platform::net::URLCache cache(1 << 20, 1 << 20, "URLCache");
    platform::net::URLRequest request(*platform::URL::parse("https://h/api/profile"));
    platform::net::HTTPURLResponse response{request.url, 200, {{"Cache-Control", "max-age=60"}}, "HTTP/1.1"};
    cache.storeCachedResponse({response, platform::Data(std::string("{}")), 0}, request);

    auto logs = std::make_shared<FileLogManager>(files.path(platform::SearchPathDirectory::caches) / "Logs",
                                                 "Mirevan");
    logs->makeEngineLogFile();
    {
        LogFramework framework;
        framework.addFileOutput(logs, 3600, 3);
        framework.log({LogSeverity::info, "started", "f.cpp", "f", 1, 0}, true);
        framework.flush();
    }

    const auto images = ImagesCache::make(files.path(platform::SearchPathDirectory::caches) / "images");
    images->storeImageData(platform::Data(std::string("png")), "https://cdn/a.png");
    FileExperimentsConfigStorage(std::string("analytics-1"),
                                 files.path(platform::SearchPathDirectory::caches))
        .save(ExperimentsConfig{});
    platform::security::KeychainStore(platform::security::KeychainLocation::inSandbox(root))
        .setItem("personal.secure.u1", "token", platform::Data(std::string("t")));

    ASSERT_TRUE(platform::RunLoop::main()->runUntil(
        [&] {
            const auto listed = modesUnder(root);
            return std::any_of(listed.begin(), listed.end(), [](const std::string& line) {
                return line.rfind("Library/Caches/images/", 0) == 0;
            });
        },
        10));
    ::umask(previousMask);

    const auto listed = modesUnder(root);
    std::vector<std::string> open;
    for (const auto& line : listed) {
        const bool folder = line.find("/ ") != std::string::npos;
        if (!line.ends_with(folder ? " 700" : " 600")) open.push_back(line);
    }
    EXPECT_EQ(open, std::vector<std::string>{}) << ::testing::PrintToString(listed);
    // The listing covers every writer above.
    for (const char* expected : {"Documents/a.txt 600", "Library/Preferences/", "Library/Caches/URLCache/",
                                 "Library/Caches/Logs/", "Library/Caches/images/", "Library/Keychains/"})
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const std::string& line) { return line.rfind(expected, 0) == 0; }))
            << expected << " in " << ::testing::PrintToString(listed);
}
