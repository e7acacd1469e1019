#include <BackendTesting/BackendFixture.h>

#include <Backend/PublicFiles.h>
#include <RemoteAssets/DiskCache.h>
#include <RemoteAssets/ImageCache.h>
#include <RemoteAssets/RemoteImageManager/ImagesApi.h>
#include <RemoteAssets/RemoteImageManager/RemoteImageBuilder.h>
#include <RemoteAssets/RemoteImageManager/RemoteImageManager.h>

#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Networking/ApiClient.h>
#include <Networking/HttpClient.h>

#include <Core/PercentEncoding.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

using namespace mirevan;
using mirevan::backend::PublicFiles;
using mirevan::backend::Request;
using mirevan::backend::Response;
using platform::Data;
using platform::URL;
using platform::gfx::Image;
using platform::ui::UIImage;

namespace {

struct Env final : ApiEnvironment {
    std::string hostName;
    std::string scheme() const override { return "https"; }
    std::string host() const override { return hostName; }
    std::string path(const ApiRequestBase& r) const override { return "/api/mobile/1.5/" + r.path(); }
};

// Tints the image and names itself after its tint.
struct Tint final : ImageProcessor {
    explicit Tint(std::string name) : name(std::move(name)) {}
    std::string identifier() const override { return name; }
    platform::Task<UIImage> process(UIImage image) const override {
        Image copy = image.image();
        copy.fill(platform::gfx::Color::rgb255(0, 200, 0));
        co_return UIImage(copy);
    }
    std::string name;
};

class RemoteImageManagerTests : public BackendFixture {
protected:
    RemoteImageManagerTests() {
        PublicFiles::install(server.handlers());
        Logger::shared().setLogHandlers({log});
    }
    ~RemoteImageManagerTests() override { Logger::shared().setLogHandlers({}); }

    URL url(const std::string& path) const { return *URL::parse(server.baseURL() + path); }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests()) count += request.path == path;
        return count;
    }
    template <class T>
    T get(platform::Task<T> task) {
        return run(std::move(task)).result();
    }
    // Waits for the background disk writes of the image cache.
    void settleDisk(const std::string& key) {
        waitFor([&] { return imageCache->diskCache()->contains(key); });
    }

    platform::TemporaryHome home;
    std::shared_ptr<mirevan::testing::RecordingLogHandler> log =
        std::make_shared<mirevan::testing::RecordingLogHandler>();
    std::shared_ptr<ImageCache> imageCache = ImageCache::make();
    std::shared_ptr<RemoteImageManager> manager = std::make_shared<RemoteImageManager>(imageCache);
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});
    RemoteImageBuilder builder{manager, http, NetworkRequestOptions{}};
};

}  // namespace

TEST_F(RemoteImageManagerTests, TwoCallersShareOneLoadThenMemoryThenDiskAnswer) {
    std::atomic<bool> release{false};
    const std::string photo = PublicFiles::folder() / "photo.jpg";
    server.handlers().on("GET", "/public/slow.jpg", [&](const Request&) {
        while (!release) std::this_thread::yield();
        std::ifstream in(photo, std::ios::binary);
        Response response = Response::empty(200);
        response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return response;
    });
    auto value = builder.image(url("/public/slow.jpg"), false);
    EXPECT_FALSE(value.syncValue());
    auto first = value.value();
    auto second = value.value();
    first.start(platform::DispatchQueue::main());
    second.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return requestsFor("/public/slow.jpg") == 1; }));
    release = true;
    ASSERT_TRUE(waitFor([&] { return first.isDone() && second.isDone(); }));
    EXPECT_EQ(first.result().size(), (platform::gfx::Size{64, 48}));
    EXPECT_EQ(second.result().size(), (platform::gfx::Size{64, 48}));
    EXPECT_EQ(requestsFor("/public/slow.jpg"), 1u);
    ASSERT_TRUE(value.syncValue());

    // The bytes went to the disk as downloaded; a fresh manager (a new launch) reads them offline.
    const auto key = url("/public/slow.jpg").absoluteString();
    settleDisk(key);
    std::ifstream in(photo, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(platform::FileManager::defaultManager()
                  .contents(imageCache->diskCache()->fileURL(key).filePath())
                  .toString(),
              original);
    server.stop();
    auto relaunched = std::make_shared<RemoteImageManager>(ImageCache::make());
    RemoteImageBuilder offline{relaunched, http, NetworkRequestOptions{}};
    EXPECT_FALSE(offline.image(url("/public/slow.jpg"), false).syncValue());  // only on disk so far
    EXPECT_EQ(get(offline.image(url("/public/slow.jpg"), false).value()).size(),
              (platform::gfx::Size{64, 48}));
    EXPECT_TRUE(offline.image(url("/public/slow.jpg"), false).syncValue());
}

TEST_F(RemoteImageManagerTests, ProcessorsShareAKeyInAnyOrderAndTheDiskHoldsTheirPng) {
    auto a = std::make_shared<Tint>("a");
    auto b = std::make_shared<Tint>("b");
    const auto ab = builder.adding({a, b}).request(url("/public/photo.jpg"));
    const auto ba = builder.adding({b, a}).request(url("/public/photo.jpg"));
    EXPECT_EQ(ab.cacheKey(), "a.b_" + url("/public/photo.jpg").absoluteString());
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(builder.request(url("/public/photo.jpg")).cacheKey(),
              url("/public/photo.jpg").absoluteString());

    auto image = get(manager->image(ab));
    EXPECT_EQ(image.image().pixel(1, 1).rgba8(), 0x00C800FFu);
    settleDisk(ab.cacheKey());
    auto stored = platform::FileManager::defaultManager().contents(
        imageCache->diskCache()->fileURL(ab.cacheKey()).filePath());
    EXPECT_EQ(stored.bytes(), image.image().pngData());
}

TEST_F(RemoteImageManagerTests, BytesThatAreNoImageFailAndCacheNothing) {
    server.handlers().on("GET", "/public/not-an-image.jpg",
                         [](const Request&) { return Response::text(200, "nope"); });
    const auto request = builder.request(url("/public/not-an-image.jpg"));
    auto task = run(manager->image(request));
    try {
        task.result();
        FAIL() << "no error";
    } catch (const platform::ErrorObject& error) {
        EXPECT_TRUE(error.is(platform::kURLErrorDomain, platform::URLError::cannotParseResponse));
    }
    EXPECT_FALSE(manager->cachedImage(request));
    EXPECT_FALSE(imageCache->diskCache()->contains(request.cacheKey()));
    // A failed load is not remembered: the next call fetches again.
    auto again = run(manager->image(request));
    EXPECT_THROW(again.result(), platform::ErrorObject);
    EXPECT_EQ(requestsFor("/public/not-an-image.jpg"), 2u);
}

// The address reached the backend altered: it was encoded once by the request and again by the client.
TEST_F(RemoteImageManagerTests, TheApiHandsTheAddressOverIntact) {
    auto env = std::make_shared<Env>();
    env->hostName = "127.0.0.1:" + std::to_string(server.port());
    auto api = std::make_shared<ApiClient>(env, http);
    RemoteImageBuilder authenticated{
        manager, api, [](const URL& url) { return std::make_shared<const ImagesApi::GetImage>(url); },
        NetworkRequestOptions{}};
    const URL address = url("/public/photo.jpg?name=a%20b&size=2");
    EXPECT_EQ(get(authenticated.image(address, false).value()).size(), (platform::gfx::Size{64, 48}));
    const auto requests = server.receivedRequests();
    const auto sent = std::find_if(requests.begin(), requests.end(),
                                   [](const Request& r) { return r.path == "/api/mobile/1.5/images"; });
    ASSERT_NE(sent, requests.end());
    EXPECT_EQ(sent->query,
              "image_url=" + platform::addingPercentEncoding(address.absoluteString(),
                                                             platform::URLCharacterSet::queryItemValue));
    EXPECT_NE(sent->query.find("a%2520b%26size"), std::string::npos);
}

// Entries used to cost nothing, so the 150 MiB limit never evicted: decoded images held memory for
// the whole run.
TEST_F(RemoteImageManagerTests, ImagesPast150MiBEvictTheOldest) {
    const Image bitmap(2048, 2048);  // 16 MiB decoded
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) {
        keys.push_back("https://cdn.example/" + std::to_string(i) + ".png");
        imageCache->setImage(UIImage(Image(2048, 2048)), Data("x"), std::make_shared<DefaultImageCoder>(),
                             keys.back());
    }
    EXPECT_FALSE(imageCache->cachedImage(keys[0]));  // 160 MiB: the oldest went
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(imageCache->cachedImage(keys[std::size_t(i)])) << i;
    for (const auto& key : keys) settleDisk(key);
}

TEST_F(RemoteImageManagerTests, UndecodableDiskBytesAreAMissLoggedWithTheQueryMasked) {
    const std::string key = "https://cdn.example/a.png?X-Signature=secret123";
    get(imageCache->diskCache()->store(Data("garbage"), key));
    EXPECT_FALSE(get(imageCache->image(key, std::make_shared<DefaultImageCoder>())));
    EXPECT_TRUE(imageCache->diskCache()->contains(key));
    ASSERT_EQ(log->entries().size(), 1u);
    const std::string text = log->entries()[0].text;
    EXPECT_EQ(text.find("secret123"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("Failed to decode image data for https://cdn.example/a.png?", 0), 0u) << text;
    EXPECT_NE(text.find(" with DefaultImageCoder"), std::string::npos) << text;
}
