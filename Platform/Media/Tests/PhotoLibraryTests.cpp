#include <Media/PhotoLibrary.h>

#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/DispatchQueue.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace platform;
using namespace platform::media;

namespace {

// Collects what the library reports on its own queue, for the test thread to wait on.
struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PhotoLibraryChange> changes;
    std::vector<std::pair<std::optional<gfx::Image>, bool>> images;
    bool offMain = true;

    // Waits (real time, only a guard against a hang) until `done` holds.
    bool waitFor(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), done);
    }
};

gfx::Image photo(int width, int height) {
    gfx::Image image(width, height);
    image.fill(gfx::Color::rgb255(200, 80, 40));
    return image;
}

struct PhotoLibraryTests : ::testing::Test {
    PhotoLibraryTests() {
        library->registerChangeObserver([this](const PhotoLibraryChange& change) {
            std::lock_guard lock(reports.mutex);
            reports.offMain = reports.offMain && !DispatchQueue::main()->isCurrent();
            reports.changes.push_back(change);
            reports.changed.notify_all();
        });
    }

    TemporaryHome home;
    std::shared_ptr<PhotoLibrary> library = PhotoLibrary::shared();
    Reports reports;
};

}  // namespace

TEST_F(PhotoLibraryTests, SavesAndDroppedFilesAppearNewestFirstAndRemovalsAreReported) {
    EXPECT_EQ(library->folder(), FileManager::defaultManager().path(SearchPathDirectory::library) / "Photos");
    const auto saved = library->saveImage(photo(40, 30));
    ASSERT_TRUE(reports.waitFor([&] { return reports.changes.size() == 1; }));
    EXPECT_EQ(reports.changes[0].insertedIdentifiers, std::vector<std::string>{saved.localIdentifier});

    // A file dropped into the folder from outside, a second later.
    FileManager::defaultManager().write(Data(photo(10, 20).pngData()), library->folder() / "dropped.png");
    FileManager::defaultManager().setDates(library->folder() / "dropped.png", std::nullopt,
                                           saved.creationDate + 1);
    ASSERT_TRUE(reports.waitFor([&] { return reports.changes.size() == 2; }));
    EXPECT_EQ(reports.changes[1].insertedIdentifiers, std::vector<std::string>{"dropped.png"});
    const auto assets = library->fetchAssets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].localIdentifier, "dropped.png");
    EXPECT_EQ(assets[0].pixelWidth, 10);
    EXPECT_EQ(assets[1], saved);

    std::filesystem::remove(saved.file);
    ASSERT_TRUE(reports.waitFor([&] { return reports.changes.size() == 3; }));
    EXPECT_EQ(reports.changes[2].removedIdentifiers, std::vector<std::string>{saved.localIdentifier});
    EXPECT_FALSE(library->asset(saved.localIdentifier));
    EXPECT_TRUE(reports.offMain);

    // The same folder read anew (the next launch) gives the same identifiers.
    auto again = PhotoLibrary::make(library->folder());
    EXPECT_EQ(again->fetchAssets(), library->fetchAssets());
}

TEST_F(PhotoLibraryTests, SizedRequestsGiveADegradedImageFirstAndCancelledOnesNothing) {
    const auto asset = library->saveImage(photo(400, 200));
    auto handler = [this](std::optional<gfx::Image> image, bool degraded) {
        std::lock_guard lock(reports.mutex);
        reports.images.emplace_back(std::move(image), degraded);
        reports.changed.notify_all();
    };
    library->requestImage(asset, gfx::Size{100, 100}, ImageDeliveryMode::opportunistic, handler);
    ASSERT_TRUE(reports.waitFor([&] { return reports.images.size() == 2; }));
    EXPECT_TRUE(reports.images[0].second);
    EXPECT_LT(reports.images[0].first->pixelWidth(), 100);
    EXPECT_FALSE(reports.images[1].second);
    EXPECT_EQ(reports.images[1].first->pixelWidth(), 100);
    EXPECT_EQ(reports.images[1].first->pixelHeight(), 50);

    // Cancelled before its turn on the library's queue: nothing arrives.
    library->queue()->sync([&] {
        const auto id =
            library->requestImage(asset, std::nullopt, ImageDeliveryMode::highQualityFormat, handler);
        library->cancelImageRequest(id);
    });
    library->requestImage(asset, std::nullopt, ImageDeliveryMode::highQualityFormat, handler);
    ASSERT_TRUE(reports.waitFor([&] { return reports.images.size() >= 3; }));
    library->queue()->sync([] {});
    EXPECT_EQ(reports.images.size(), 3u);
    EXPECT_EQ(reports.images[2].first->pixelWidth(), 400);
}
