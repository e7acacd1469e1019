#include <RemoteAssets/DiskCache.h>

#include <Core/Digest.h>
#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>
#include <UI/Kit/UIApplication.h>

#include <gtest/gtest.h>

#include <future>

using namespace mirevan;
namespace fs = std::filesystem;
using platform::Data;
using platform::FileManager;

namespace {

template <class T>
T wait(platform::Task<T> task) {
    task.start();
    std::promise<void> done;
    task.whenDone([&] { done.set_value(); });
    done.get_future().wait();
    return task.result();
}

constexpr double kWeek = 604800;

struct DiskCacheTests : ::testing::Test {
    std::shared_ptr<DiskCache> make(
        std::optional<std::int64_t> sizeLimit = std::nullopt,
        std::optional<DiskCache::CacheExpiration> expiration = DiskCache::CacheExpiration{
            DiskCache::CacheExpiration::FileAttribute::accessed, kWeek}) {
        return DiskCache::make({{"images"}, DiskCache::RootDirectory::caches(), sizeLimit, expiration});
    }
    void put(DiskCache& cache, const std::string& key, std::size_t size) {
        wait(cache.store(Data(std::string(size, 'x')), key));
    }

    platform::TemporaryHome home;
    platform::ManualClockScope clock;
};

}  // namespace

TEST_F(DiskCacheTests, StoresUnderTheKeysDigestInItsNamespaceFolder) {
    auto cache = make();
    const fs::path folder = FileManager::defaultManager().path(platform::SearchPathDirectory::caches) /
                            "app.mirevan.DiskCache.images";
    EXPECT_EQ(cache->rootPath(), folder);
    wait(cache->store(Data("bytes"), "music/track.mp3"));
    EXPECT_EQ(wait(cache->data("music/track.mp3"))->toString(), "bytes");
    EXPECT_TRUE(cache->contains("music/track.mp3"));
    EXPECT_EQ(cache->fileURL("abc").filePath(), folder / "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(cache->fileURL("music/track.mp3").filePath().extension(), ".mp3");

    EXPECT_FALSE(wait(cache->data("missing")));
    EXPECT_THROW(cache->remove("missing"), platform::ErrorObject);

    cache->removeAll();
    EXPECT_TRUE(FileManager::defaultManager().directoryExists(folder));
    EXPECT_FALSE(cache->contains("music/track.mp3"));
}

// A signed URL's query made names past the file system's 255 bytes, so such files never loaded.
TEST_F(DiskCacheTests, NamesTakeOnlyAShortAlphanumericExtensionOfThePath) {
    struct Case {
        std::string key;
        std::string extension;
    };
    const Case cases[] = {
        {"https://cdn.example/a/b.mp3?X-Amz-Signature=" + std::string(400, 'f'), "mp3"},
        {"unzip_https://cdn.example/pack.zip#part", "zip"},
        {"https://cdn.example/file?v=1.2", ""},
        {"https://cdn.example/a.b/file", ""},
        {"https://cdn.example/file.verylongext", ""},
        {"https://cdn.example/file.we%2Fb", ""},
        {"abc", ""},
    };
    auto cache = make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto name = cache->fileURL(c.key).filePath().filename().string();
        EXPECT_EQ(name, platform::md5Hex(c.key) + (c.extension.empty() ? "" : "." + c.extension));
        wait(cache->store(Data("x"), c.key));
        EXPECT_TRUE(wait(cache->data(c.key)));
    }
}

TEST_F(DiskCacheTests, SweepExpiresByLastAccessOnThePlatformClock) {
    auto cache = make();
    put(*cache, "kept", 10);
    put(*cache, "dropped", 10);
    clock->advance(6 * 86400);
    EXPECT_TRUE(wait(cache->data("kept")));  // a read on day 6 counts as a use
    clock->advance(kWeek - 6 * 86400);
    wait(cache->sweep());  // exactly the age: both stay
    EXPECT_TRUE(cache->contains("dropped"));
    clock->advance(1);
    wait(cache->sweep());
    EXPECT_FALSE(cache->contains("dropped"));
    EXPECT_TRUE(cache->contains("kept"));
}

// Unpacked archives live in the cache as folders; they expire like files instead of staying forever.
TEST_F(DiskCacheTests, SweepExpiresFoldersButNeverHiddenItems) {
    auto cache = make();
    auto& files = FileManager::defaultManager();
    const fs::path source = files.temporaryDirectory() / "unpacked";
    files.createDirectory(source / "sub");
    files.write(Data("x"), source / "sub" / "a.txt");
    cache->moveFile(platform::URL::fileURL(source, true), "unzip_https://x/pack.zip");
    files.write(Data("hidden"), *cache->rootPath() / ".hidden");
    clock->advance(kWeek + 1);
    wait(cache->sweep());
    EXPECT_FALSE(cache->contains("unzip_https://x/pack.zip"));
    EXPECT_TRUE(files.fileExists(*cache->rootPath() / ".hidden"));
}

TEST_F(DiskCacheTests, OverTheSizeLimitTheOldestGoDownToHalfOfIt) {
    auto cache = make(3 * 4096);
    for (const char* key : {"a", "b", "c", "d"}) {
        put(*cache, key, 4000);  // one block each
        clock->advance(10);
    }
    wait(cache->sweep());
    EXPECT_FALSE(cache->contains("a"));
    EXPECT_FALSE(cache->contains("b"));
    EXPECT_FALSE(cache->contains("c"));
    EXPECT_TRUE(cache->contains("d"));

    auto exact = DiskCache::make(
        {{"exact"},
         DiskCache::RootDirectory::caches(),
         2 * 4096,
         DiskCache::CacheExpiration{DiskCache::CacheExpiration::FileAttribute::modified, kWeek}});
    put(*exact, "a", 4000);
    put(*exact, "b", 4000);
    wait(exact->sweep());
    EXPECT_TRUE(exact->contains("a"));  // at the limit, not over it

    auto unbounded = make(1, std::nullopt);  // without an expiry the sweep does nothing
    wait(unbounded->sweep());
    EXPECT_TRUE(unbounded->contains("d"));
}

TEST_F(DiskCacheTests, AnUnknownApplicationGroupFailsWritesAndAnswersMisses) {
    auto cache =
        DiskCache::make({{"group"}, DiskCache::RootDirectory::sharedContainer("group.unknown"), {}, {}});
    EXPECT_FALSE(cache->rootPath());
    EXPECT_FALSE(cache->contains("a"));
    EXPECT_FALSE(wait(cache->data("a")));
    try {
        wait(cache->store(Data("x"), "a"));
        ADD_FAILURE();
    } catch (const platform::ErrorObject& error) {
        EXPECT_EQ(error.code(), platform::URLError::fileDoesNotExist);
    }
}

TEST_F(DiskCacheTests, EnteringTheBackgroundSweepsAndALostCacheIsLeftAlone) {
    auto cache = make();
    put(*cache, "old", 10);
    clock->advance(kWeek + 1);
    platform::NotificationCenter::defaultCenter().post(
        platform::ui::UIApplicationDidEnterBackgroundNotification);
    clock->settle();
    EXPECT_FALSE(cache->contains("old"));
    cache.reset();
    platform::NotificationCenter::defaultCenter().post(
        platform::ui::UIApplicationDidEnterBackgroundNotification);
    clock->settle();
}
