#include <Mirevan/GeneralEntities/Chat/MediaPicker/GalleryDataSource.h>

#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using mirevan::MediaPicker::AssetsEvent;
using mirevan::MediaPicker::GalleryDataSource;
using platform::media::PhotoLibrary;

namespace {

platform::gfx::Image galleryPhoto() {
    platform::gfx::Image image(30, 20);
    image.fill(platform::gfx::Color::rgb255(10, 150, 90));
    return image;
}

struct GalleryEvents {
    std::mutex mutex;
    std::vector<AssetsEvent> events;
    std::size_t count() {
        std::lock_guard lock(mutex);
        return events.size();
    }
    AssetsEvent at(std::size_t index) {
        std::lock_guard lock(mutex);
        return events.at(index);
    }
};

bool waitForGallery(const std::function<bool()>& done) {
    return platform::RunLoop::main()->runUntil(done, 10.0);
}

}  // namespace

TEST(GalleryDataSourceTests, TheFirstFetchThenEachSaveAndRemovalAsAnItemByItemEvent) {
    platform::TemporaryHome home;
    auto library = PhotoLibrary::shared();
    const auto older = library->saveImage(galleryPhoto());
    library->queue()->sync([] {});

    // The grid subscribes while the first fetch is still under way (the library is busy).
    std::promise<void> busy;
    library->queue()->async([wait = busy.get_future().share()] { wait.wait(); });
    auto events = std::make_shared<GalleryEvents>();
    auto source = GalleryDataSource::make(library);
    auto subscription = source->output().observeValues([events](AssetsEvent event) {
        std::lock_guard lock(events->mutex);
        events->events.push_back(std::move(event));
    });
    busy.set_value();
    ASSERT_TRUE(waitForGallery([&] { return events->count() == 1; }));
    const auto first = events->at(0);
    const auto* initial = std::get_if<AssetsEvent::Initial>(&first.value);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(*initial->collection, std::vector<platform::media::PhotoAsset>{older});
    EXPECT_EQ(source->lastCollection(), initial->collection);

    // Saved through the data source: the completion comes on main with the asset, and the grid hears
    // an insertion at the top.
    std::optional<GalleryDataSource::SaveResult> saved;
    bool onMain = false;
    GalleryDataSource::saveImage(platform::ui::UIImage(galleryPhoto()),
                                 [&](GalleryDataSource::SaveResult result) {
                                     onMain = platform::DispatchQueue::main()->isCurrent();
                                     saved = std::move(result);
                                 });
    ASSERT_TRUE(waitForGallery([&] { return saved.has_value() && events->count() == 2; }));
    EXPECT_TRUE(onMain);
    const auto* asset = std::get_if<std::optional<platform::media::PhotoAsset>>(&*saved);
    ASSERT_TRUE(asset && *asset);
    const auto inserted = std::get<AssetsEvent::IncrementalUpdate>(events->at(1).value);
    EXPECT_EQ(inserted.insertions, AssetsEvent::IndexSet{0});
    EXPECT_EQ(inserted.deletions, AssetsEvent::IndexSet{});
    EXPECT_EQ(inserted.changes, std::nullopt);
    EXPECT_EQ(inserted.collection->front(), **asset);

    // Removed from outside: a deletion at its old index.
    std::filesystem::remove(older.file);
    ASSERT_TRUE(waitForGallery([&] { return events->count() == 3; }));
    const auto removed = std::get<AssetsEvent::IncrementalUpdate>(events->at(2).value);
    EXPECT_EQ(removed.deletions, AssetsEvent::IndexSet{1});
    EXPECT_EQ(removed.insertions, AssetsEvent::IndexSet{});
    EXPECT_EQ(removed.collection->size(), 1u);
}

TEST(GalleryDataSourceTests, ItemByItemEventsDropChangedRemovalsAndRepeatedMoves) {
    auto collection = std::make_shared<const std::vector<platform::media::PhotoAsset>>();
    struct Case {
        const char* name;
        std::optional<AssetsEvent::IndexSet> changed, removed, expected;
    };
    const Case cases[] = {
        {"changes all removed: present and empty", AssetsEvent::IndexSet{1, 2}, AssetsEvent::IndexSet{1, 2},
         AssetsEvent::IndexSet{}},
        {"no changes: absent whatever was removed", std::nullopt, AssetsEvent::IndexSet{3}, std::nullopt},
        {"no removals: changes as they are", AssetsEvent::IndexSet{0, 4}, std::nullopt,
         AssetsEvent::IndexSet{0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = AssetsEvent::incremental(collection, std::nullopt, c.removed, c.changed, {});
        EXPECT_EQ(std::get<AssetsEvent::IncrementalUpdate>(event.value).changes, c.expected);
    }
    const auto twice = AssetsEvent::incremental(collection, {}, {}, {}, {{1, 3}, {1, 3}, {2, 0}});
    EXPECT_EQ(std::get<AssetsEvent::IncrementalUpdate>(twice.value).moves.size(), 2u);
    EXPECT_EQ(twice, AssetsEvent::incremental(collection, {}, {}, {}, {{2, 0}, {1, 3}})) << "equal events";
    EXPECT_NE(twice,
              AssetsEvent::incremental(std::make_shared<const std::vector<platform::media::PhotoAsset>>(), {},
                                       {}, {}, {{2, 0}, {1, 3}}))
        << "another fetch, even an equal one, is another event";
}
