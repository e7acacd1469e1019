#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/ImageDownloaders/QZImageDownloader.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>
#include <Mirevan/Utilities/Reachability.h>

#include <Net/NetworkPathMonitor.h>

#include <filesystem>
#include <random>

using namespace mirevan;

namespace {

// What the blocks of one load saw, in order ("started", "failed", "finished").
struct Calls {
    std::vector<std::string> seen;
    std::optional<platform::ErrorObject> error;
    std::optional<platform::gfx::Image> image;
    bool ended() const { return !seen.empty() && seen.back() != "started"; }
};

class ImageDownloaderTests : public BackendFixture {
protected:
    ImageDownloaderTests() : chat(server, TestServiceKeys::backendOptions()) {
        account = chat.addUser("Alex");
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return account.userId; },       [this] { return account.authToken; },
                                [] { return std::string("device-1"); },  [] {},
                                std::make_shared<ServerAccessTracker>(), std::nullopt};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        dependencies.unityContentVersion = [] { return std::string("1"); };
        httpClient = std::make_shared<QZHTTPClient>(dependencies);
        folder =
            std::filesystem::temp_directory_path() / ("images-" + std::to_string(std::random_device{}()));
        cache = ImagesCache::make(folder);
        reachability = Reachability::create(platform::net::NetworkPathMonitor::shared());
        platform::RunLoop::main()->runUntilIdle();  // its first report, so that the tests decide from here
        reachability->statusChanged(Reachability::Status::viaWiFi);
        downloader = QZImageDownloader::make(cache, reachability, httpClient, true);
    }
    // The cache writes to disk in the background: its own removal waits for the writes asked for.
    ~ImageDownloaderTests() override { cache->removeAll(); }

    void load(const std::optional<platform::URL>& url, Calls& calls) {
        downloader->loadImageFromURL(
            url, [&calls] { calls.seen.push_back("started"); },
            [&calls](std::optional<platform::ErrorObject> error) {
                calls.seen.push_back("failed");
                calls.error = std::move(error);
            },
            [&calls](platform::gfx::Image image) {
                calls.seen.push_back("finished");
                calls.image = std::move(image);
            });
    }
    // Waits for the download in flight to fail, then lets the next retry's back-off pass.
    void failThenAdvance(std::size_t failures, double seconds) {
        ASSERT_TRUE(waitFor([&] { return downloader->failedAttempts() == failures; }));
        clock->advance(seconds);
    }
    static platform::URL url(const std::string& text) { return *platform::URL::parse(text); }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    std::shared_ptr<QZHTTPClient> httpClient;
    std::filesystem::path folder;
    std::shared_ptr<ImagesCache> cache;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<QZImageDownloader> downloader;
};

}  // namespace

TEST_F(ImageDownloaderTests, concurrentLoadsOfOneImageShareOneDownloadAndLaterLoadsHitTheCache) {
    const auto photo = url("https://files.example.org/u/photo.jpg?size=large&v=2");
    Calls first, second, third;
    std::vector<int> order;
    for (auto* calls : {&first, &second, &third}) load(photo, *calls);
    ASSERT_TRUE(waitFor([&] { return first.ended() && second.ended() && third.ended(); }));
    for (const auto* calls : {&first, &second, &third}) {
        EXPECT_EQ(calls->seen, (std::vector<std::string>{"started", "finished"}));
        EXPECT_EQ(calls->image->pixelWidth(), 2);
    }
    EXPECT_EQ(chat.mediaRequestCount("images"), 1);
    // The proxy got the whole URL as one query value.
    EXPECT_EQ(server.receivedRequests().back().query,
              "image_url=https%3A%2F%2Ffiles%2Eexample%2Eorg%2Fu%2Fphoto%2Ejpg%3Fsize%3Dlarge%26v%3D2");

    Calls again;
    load(photo, again);
    ASSERT_TRUE(waitFor([&] { return again.ended(); }));
    EXPECT_EQ(again.seen, std::vector<std::string>{"finished"});
    EXPECT_EQ(chat.mediaRequestCount("images"), 1);
}

TEST_F(ImageDownloaderTests, aFailedDownloadIsRetriedWithBackOffAndFailsAfterTheLastTry) {
    chat.failNextMediaRequests(100);
    Calls calls;
    load(url("https://files.example.org/u/a.jpg"), calls);
    failThenAdvance(1, 1);
    failThenAdvance(2, 2);
    failThenAdvance(3, 4);
    ASSERT_TRUE(waitFor([&] { return calls.ended(); }));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"started", "failed"}));
    ASSERT_TRUE(calls.error);
    EXPECT_EQ(calls.error->userInfoValue(kQZErrorServerStatusCodeKey), "500");
    EXPECT_EQ(chat.mediaRequestCount("images"), 4);
    EXPECT_FALSE(downloader->isLoading("https://files.example.org/u/a.jpg"));
}

TEST_F(ImageDownloaderTests, offlineTheRetryWaitsForTheNetworkAndThenSucceeds) {
    chat.failNextMediaRequests(1);
    reachability->statusChanged(Reachability::Status::notReachable);
    Calls calls;
    load(url("https://files.example.org/u/b.jpg"), calls);
    failThenAdvance(1, 30);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(chat.mediaRequestCount("images"), 1);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"started"});

    reachability->statusChanged(Reachability::Status::viaWiFi);
    ASSERT_TRUE(waitFor([&] { return calls.ended(); }));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(chat.mediaRequestCount("images"), 2);
}

TEST_F(ImageDownloaderTests, answersThatAreNoImageFailWithoutAnErrorAndWithoutRetry) {
    auto publicImages = QZImageDownloader::make(cache, reachability, nullptr, false);
    Calls text, picture, noURL;
    publicImages->loadImageFromURL(
        url(server.baseURL() + "/public/images/text"), nullptr,
        [&](std::optional<platform::ErrorObject> error) {
            text.seen.push_back("failed");
            text.error = error;
        },
        [&](platform::gfx::Image) { text.seen.push_back("finished"); });
    publicImages->loadImageFromURL(url(server.baseURL() + "/public/images/a.png"),
                                   [&](platform::gfx::Image) { picture.seen.push_back("finished"); });
    load(std::nullopt, noURL);
    ASSERT_TRUE(waitFor([&] { return text.ended() && picture.ended() && noURL.ended(); }));
    EXPECT_EQ(text.seen, std::vector<std::string>{"failed"});
    EXPECT_FALSE(text.error);
    EXPECT_EQ(picture.seen, std::vector<std::string>{"finished"});
    EXPECT_EQ(chat.mediaRequestCount("public"), 2);
    EXPECT_EQ(noURL.seen, std::vector<std::string>{"failed"});
    EXPECT_EQ(publicImages->failedAttempts(), 0u);
}

TEST_F(ImageDownloaderTests, aLevelIconIsCachedUnderItsLevelKey) {
    auto levels = std::make_shared<QZLevelImageDownloader>(cache, reachability, httpClient);
    Calls calls;
    levels->loadImageForLevel(
        3, [&] { calls.seen.push_back("started"); }, nullptr,
        [&](platform::gfx::Image) { calls.seen.push_back("finished"); });
    ASSERT_TRUE(waitFor([&] { return calls.ended(); }));
    EXPECT_EQ(server.receivedRequests().back().path, "/api/mobile/1.5/leveling/levels/3/icon_url");

    bool cached = false;
    cache->queryCacheForKey("image_level_3",
                            [&](std::optional<platform::gfx::Image> image, std::optional<platform::Data>) {
                                cached = image.has_value();
                            });
    ASSERT_TRUE(waitFor([&] { return cached; }));
}

TEST(ImagesCacheTests, keysAreWholeURLsAndTheMemoryPartHoldsAtMostFiftyImages) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("images-" + std::to_string(std::random_device{}()));
    auto cache = ImagesCache::make(folder);
    EXPECT_NE(cache->cacheKeyForURL(*platform::URL::parse("https://a.example/x.png?v=1")),
              cache->cacheKeyForURL(*platform::URL::parse("https://a.example/x.png")));

    const platform::gfx::Image image(1, 1);
    int answered = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string key = "../../key-" + std::to_string(i);  // a key never names a path
        cache->storeImage(image, key);
        cache->queryCacheForKey(
            key, [&](std::optional<platform::gfx::Image> found, std::optional<platform::Data> bytes) {
                answered += found && bytes ? 1 : 0;
            });
    }
    bool missAnswered = false;
    cache->queryCacheForKey(
        "absent", [&](std::optional<platform::gfx::Image> found, std::optional<platform::Data> bytes) {
            missAnswered = !found && !bytes;
        });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return answered == 60 && missAnswered; }, 20));
    EXPECT_EQ(cache->memoryCount(), ImagesCache::kMemoryCountLimit);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
        60);
    cache->removeAll();
}
