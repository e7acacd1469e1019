#include <Mirevan/Services/Session/SessionDataWipe.h>
#include <Mirevan/Tests/MessageRoadFixture.h>
#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>

#include <Core/FileManager.h>
#include <Experiments/FileExperimentsConfigStorage.h>
#include <KeyValueStorage/KeyValueStorageFactory.h>
#include <Net/URLCache.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

using namespace mirevan;
namespace fs = std::filesystem;

namespace {

class LogoutWipeTests : public MessageRoadFixture {
protected:
    // Every file of the sandbox, relative to its root.
    std::set<std::string> sandboxFiles() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home.path()))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), home.path()).string());
        return files;
    }

    static bool anyStartsWith(const std::set<std::string>& files, const std::string& prefix) {
        return std::any_of(files.begin(), files.end(),
                           [&](const auto& file) { return file.starts_with(prefix); });
    }
};

TEST_F(LogoutWipeTests, LogoutLeavesNothingOfTheUsersSessionInTheSandbox) {
    signIn();
    ASSERT_TRUE(waitForSession(QZSessionState::started));

    // What a session leaves behind, each written the way the app writes it.
    platform::net::URLRequest request(*platform::URL::parse("https://api.example/user_profile"));
    platform::net::HTTPURLResponse response{request.url, 200, {{"Cache-Control", "max-age=600"}}, "HTTP/1.1"};
    platform::net::URLCache::shared()->storeCachedResponse(
        {response, platform::Data(std::string(R"({"email":"alex@example.org"})")), 0}, request);
    ImagesCache::shared()->storeImageData(platform::Data(std::string("png")), "https://cdn/alex.png");
    platform::FileManager::defaultManager().createDirectory(voiceMessagesFolder());
    platform::FileManager::defaultManager().write(platform::Data(std::string("RIFF")),
                                                  voiceMessagesFolder() / "recording.wav");
    ExperimentsConfigStorageFactory().makeStorage("analytics-1")->save(ExperimentsConfig{});
    FileExperimentsConfigStorage(account.userId, backendExperimentsFolder()).save(ExperimentsConfig{});
    const KeyValueStorageFactory stores;
    stores.makePersonalSecureStorage(account.userId)->setData(platform::Data(std::string("s")), "secret");
    stores.makePersonalDefaultsStorage(account.userId)->setData(platform::Data(std::string("d")), "seen");
    stores.makeAppDefaultsStorage()->setData(platform::Data(std::string("kept")), "appWide");

    ASSERT_TRUE(waitFor([&] { return anyStartsWith(sandboxFiles(), "Library/Caches/images/"); }));
    const auto before = sandboxFiles();
    for (const std::string prefix :
         {"Library/Caches/images/", "Library/Caches/voice_messages/", "Library/Caches/experiments/",
          "Library/Application Support/app.mirevan.DiskCache.backend_experiments/experiments-",
          "Library/Keychains/personal.secure.", "Library/Preferences/personal.defaults.",
          "Library/Preferences/app.defaults"})
        EXPECT_TRUE(anyStartsWith(before, prefix)) << prefix << " before the logout";

    session->logout();
    ASSERT_TRUE(waitForSession(QZSessionState::closed));

    const auto after = sandboxFiles();
    for (const std::string prefix :
         {"Library/Caches/images/", "Library/Caches/voice_messages/", "Library/Caches/experiments/",
          "Library/Application Support/app.mirevan.DiskCache.backend_experiments/experiments-",
          "Library/Keychains/personal.secure.", "Library/Preferences/personal.defaults."})
        EXPECT_FALSE(anyStartsWith(after, prefix)) << prefix << " after the logout";
    EXPECT_TRUE(anyStartsWith(after, "Library/Preferences/app.defaults")) << "app-wide settings stay";
    EXPECT_FALSE(platform::net::URLCache::shared()->cachedResponse(request));
}

}  // namespace
