#include <BackendTesting/BackendFixture.h>

#include <Backend/PublicFiles.h>
#include <RemoteAssets/DiskCache.h>
#include <RemoteAssets/RemoteFileBuilder.h>
#include <RemoteAssets/RemoteFileManager.h>
#include <RemoteAssets/UnzipProcessor.h>

#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <Networking/HttpClient.h>
#include <Networking/ResponseValidator.h>

#include <minizip/zip.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

using namespace mirevan;
using mirevan::backend::PublicFiles;
using mirevan::backend::Request;
using mirevan::backend::Response;
namespace fs = std::filesystem;
using platform::FileManager;
using platform::URL;

namespace {

struct ZipEntry {
    std::string name;
    std::string contents;
    bool link = false;
};

// A zip archive of the given entries; a link entry is a Unix symbolic link to `contents`.
std::string makeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        if (entry.link) info.external_fa = (S_IFLNK | 0777u) << 16;
        zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, 3 << 8 /* made on Unix */, 0, 0);
        zipWriteInFileInZip(zip, entry.contents.data(), unsigned(entry.contents.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RemoteFileManagerTests : public BackendFixture {
protected:
    RemoteFileManagerTests() { PublicFiles::install(server.handlers()); }

    URL url(const std::string& path) const { return *URL::parse(server.baseURL() + path); }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests()) count += request.path == path;
        return count;
    }
    std::string read(const URL& file) const {
        return FileManager::defaultManager().contents(file.filePath()).toString();
    }
    template <class T>
    T get(platform::Task<T> task) {
        return run(std::move(task)).result();
    }

    platform::TemporaryHome home;
    std::shared_ptr<DiskCache> cache = DiskCache::make(
        {{"default"},
         DiskCache::RootDirectory::caches(),
         std::nullopt,
         DiskCache::CacheExpiration{DiskCache::CacheExpiration::FileAttribute::accessed, 604800}});
    std::shared_ptr<RemoteFileManager> manager = std::make_shared<RemoteFileManager>(cache);
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});
    RemoteFileBuilder builder{manager, http, NetworkRequestOptions{1}};
};

}  // namespace

TEST_F(RemoteFileManagerTests, TwoCallersShareOneDownloadAndTheCachedFileLoadsOffline) {
    std::atomic<bool> release{false};
    server.handlers().on("GET", "/public/song.mp3", [&](const Request&) {
        while (!release) std::this_thread::yield();
        return Response::text(200, "la la");
    });
    auto request = builder.request(url("/public/song.mp3"));
    auto first = manager->file(request);
    auto second = manager->file(request);
    first.start(platform::DispatchQueue::main());
    second.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return requestsFor("/public/song.mp3") == 1; }));
    release = true;
    ASSERT_TRUE(waitFor([&] { return first.isDone() && second.isDone(); }));
    const URL local = first.result();
    EXPECT_EQ(second.result().absoluteString(), local.absoluteString());
    EXPECT_EQ(read(local), "la la");
    EXPECT_EQ(local.filePath().extension(), ".mp3");

    server.stop();  // offline: the cached copy answers, however old
    clock->advance(30 * 86400);
    EXPECT_EQ(get(builder.file(url("/public/song.mp3"), true).value()).absoluteString(),
              local.absoluteString());
    EXPECT_EQ(requestsFor("/public/song.mp3"), 1u);
}

// Stamps each attempt with the platform clock and counts the attempts that have ended.
struct RecordingProvider final : RemoteFileProviding {
    explicit RecordingProvider(std::shared_ptr<RemoteFileProviding> inner) : inner(std::move(inner)) {}
    platform::Task<URL> file(FileRequest request) override {
        {
            std::lock_guard lock(mutex);
            starts.push_back(platform::Clock::shared()->uptime());
        }
        auto provider = inner;
        try {
            URL url = co_await provider->file(std::move(request));
            ++ended;
            co_return url;
        } catch (...) {
            ++ended;
            throw;
        }
    }
    std::size_t attempts() {
        std::lock_guard lock(mutex);
        return starts.size();
    }
    std::shared_ptr<RemoteFileProviding> inner;
    std::mutex mutex;
    std::vector<double> starts;
    std::atomic<std::size_t> ended{0};
};

TEST_F(RemoteFileManagerTests, RetriesWaitFibonacciSecondsOn503AndNotOn404) {
    std::atomic<int> calls{0};
    server.handlers().on("GET", "/public/busy.mp3", [&](const Request&) {
        return ++calls <= 4 ? Response::text(503, "busy") : Response::text(200, "at last");
    });
    auto recording = std::make_shared<RecordingProvider>(manager);
    RemoteFileBuilder retrying(recording, http, NetworkRequestOptions{1});
    auto task = retrying.file(url("/public/busy.mp3"), true).value();
    task.start(platform::DispatchQueue::main());
    for (int step = 0; step < 100 && !task.isDone(); ++step) {
        ASSERT_TRUE(waitFor([&] { return task.isDone() || recording->ended == recording->attempts(); }));
        clock->advance(0.25);
    }
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_EQ(read(task.result()), "at last");
    ASSERT_EQ(recording->starts.size(), 5u);
    const double waits[] = {1, 2, 3, 5};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(recording->starts[i + 1] - recording->starts[i], waits[i], 0.3) << "retry " << i + 1;

    // A failed load leaves nothing behind; 404 is no network error and is not tried again.
    auto missing = run(builder.file(url("/public/missing.mp3"), true).value());
    try {
        missing.result();
        FAIL() << "no error";
    } catch (const StatusCodeValidator::StatusCodeError& error) {
        EXPECT_EQ(error.code, 404);
    }
    EXPECT_EQ(requestsFor("/public/missing.mp3"), 1u);
    EXPECT_TRUE(FileManager::defaultManager()
                    .contentsOfDirectory(FileManager::defaultManager().temporaryDirectory())
                    .empty());
}

TEST_F(RemoteFileManagerTests, AStalledDownloadEndsAtTheIdleLimit) {
    server.handlers().on("GET", "/public/stalled.mp3", [](const Request&) { return Response::stall(); });
    auto task = builder.file(url("/public/stalled.mp3"), false).value();
    task.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return requestsFor("/public/stalled.mp3") == 1; }));
    clock->advance(60);
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    try {
        task.result();
        FAIL() << "no time-out";
    } catch (const platform::ErrorObject& error) {
        EXPECT_TRUE(error.is(platform::kURLErrorDomain, platform::URLError::timedOut));
    }
}

TEST_F(RemoteFileManagerTests, ASignedAddressWithALongQueryLoads) {
    const std::string path = "/public/photo.jpg?X-Signature=" + std::string(400, 'a');
    const URL local = get(builder.file(url(path), false).value());
    EXPECT_EQ(local.filePath().extension(), ".jpg");
    EXPECT_EQ(read(local), read(URL::fileURL(PublicFiles::folder() / "photo.jpg")));
}

TEST_F(RemoteFileManagerTests, TheZipCachesAsAFolderAndTheArchiveIsGone) {
    auto unzipping = builder.adding({std::make_shared<UnzipProcessor>()});
    const URL folder = get(unzipping.file(url("/public/pack.zip"), false).value());
    EXPECT_EQ(folder.filePath(),
              cache->fileURL("unzip_" + url("/public/pack.zip").absoluteString()).filePath());
    EXPECT_EQ(read(URL::fileURL(folder.filePath() / "readme.txt")), "pack readme\n");
    EXPECT_EQ(read(URL::fileURL(folder.filePath() / "sounds" / "beep.wav")), "beep");
    auto& files = FileManager::defaultManager();
    EXPECT_TRUE(files.contentsOfDirectory(files.temporaryDirectory()).empty());
    // The bare file and the unpacked one are cached apart.
    const URL plain = get(builder.file(url("/public/pack.zip"), false).value());
    EXPECT_NE(plain, folder);
    EXPECT_FALSE(files.directoryExists(plain.filePath()));
}

// Entries naming a place outside the target (zip slip) or a link fail the whole archive: nothing is
// written outside, no partial folder stays, and nothing is cached.
TEST_F(RemoteFileManagerTests, AnArchiveLeavingItsFolderWritesNothing) {
    auto& files = FileManager::defaultManager();
    const fs::path scratch = home.path() / "scratch.zip";
    const std::vector<std::pair<std::string, std::vector<ZipEntry>>> archives{
        {"dotdot", {{"fine.txt", "ok"}, {"../../escaped.txt", "evil"}}},
        {"absolute", {{"fine.txt", "ok"}, {(home.path() / "escaped.txt").string(), "evil"}}},
        {"link", {{"fine.txt", "ok"}, {"escaped.txt", (home.path() / "target").string(), true}}},
    };
    auto unzipping = builder.adding({std::make_shared<UnzipProcessor>()});
    for (const auto& [name, entries] : archives) {
        SCOPED_TRACE(name);
        PublicFiles::serve(server.handlers(), name + ".zip", makeZip(scratch, entries), "application/zip");
        fs::remove(scratch);
        auto task = run(unzipping.file(url("/public/" + name + ".zip"), false).value());
        EXPECT_THROW(task.result(), UnzipError);
        const fs::path documents = files.path(platform::SearchPathDirectory::documents);
        EXPECT_TRUE(files.contentsOfDirectory(documents).empty());
        EXPECT_FALSE(files.fileExists(home.path() / "escaped.txt"));
        EXPECT_FALSE(files.fileExists(documents.parent_path() / "escaped.txt"));
        EXPECT_TRUE(files.contentsOfDirectory(files.temporaryDirectory()).empty());
        EXPECT_FALSE(cache->contains("unzip_" + url("/public/" + name + ".zip").absoluteString()));
    }
}
