#include <Mirevan/GeneralEntities/Chat/MediaPicker/GalleryDataSource.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <map>

namespace mirevan::MediaPicker {

using platform::media::PhotoAsset;
using platform::media::PhotoLibrary;

AssetsEvent AssetsEvent::incremental(FetchResult after, std::optional<IndexSet> insertions,
                                     std::optional<IndexSet> deletions, std::optional<IndexSet> changed,
                                     const std::vector<MoveAssetModel>& moves) {
    std::optional<IndexSet> changes;
    if (changed) {
        changes.emplace();
        for (const auto index : *changed)
            if (!deletions || !deletions->contains(index)) changes->insert(index);
    }
    return {IncrementalUpdate{std::move(after), std::move(insertions), std::move(deletions),
                              std::move(changes), std::set<MoveAssetModel>(moves.begin(), moves.end())}};
}

std::shared_ptr<GalleryDataSource> GalleryDataSource::make(std::shared_ptr<PhotoLibrary> library) {
    auto source = std::shared_ptr<GalleryDataSource>(new GalleryDataSource(std::move(library)));
    source->start();
    return source;
}

GalleryDataSource::GalleryDataSource(std::shared_ptr<PhotoLibrary> library)
    : library_(std::move(library)), collectionPipe_(platform::Signal<AssetsEvent, platform::Never>::pipe()) {}

GalleryDataSource::~GalleryDataSource() {
    library_->unregisterChangeObserver(observer_);
}

void GalleryDataSource::start() {
    observer_ = library_->registerChangeObserver(
        platform::guard(weak_from_this(), &GalleryDataSource::photoLibraryDidChange));
    // The first fetch runs on the library's queue, where its changes are reported too, so a change
    // is never handled before the fetch it applies to.
    library_->queue()->async(weak_from_this(), [](GalleryDataSource& self) {
        auto fetched = std::make_shared<const std::vector<PhotoAsset>>(self.library_->fetchAssets());
        self.lastCollection_.store(fetched);
        self.collectionPipe_.second.send(AssetsEvent{AssetsEvent::Initial{fetched}});
    });
}

void GalleryDataSource::photoLibraryDidChange(const platform::media::PhotoLibraryChange& change) {
    const auto last = lastCollection_.load();
    if (!last) return;
    auto after = std::make_shared<const std::vector<PhotoAsset>>(change.fetchAfter);
    lastCollection_.store(after);
    // The change describes itself item by item only against the fetch we hold.
    if (*last != change.fetchBefore) {
        collectionPipe_.second.send(AssetsEvent{AssetsEvent::Update{after}});
        return;
    }
    std::map<std::string, std::int64_t> oldIndex, newIndex;
    for (std::size_t i = 0; i < last->size(); ++i) oldIndex[(*last)[i].localIdentifier] = std::int64_t(i);
    for (std::size_t i = 0; i < after->size(); ++i) newIndex[(*after)[i].localIdentifier] = std::int64_t(i);
    AssetsEvent::IndexSet insertions, deletions;
    for (const auto& id : change.insertedIdentifiers)
        if (auto found = newIndex.find(id); found != newIndex.end()) insertions.insert(found->second);
    for (const auto& id : change.removedIdentifiers)
        if (auto found = oldIndex.find(id); found != oldIndex.end()) deletions.insert(found->second);
    collectionPipe_.second.send(
        AssetsEvent::incremental(after, std::move(insertions), std::move(deletions), std::nullopt, {}));
}

void GalleryDataSource::saveImage(const platform::ui::UIImage& image,
                                  std::function<void(SaveResult)> completion,
                                  std::shared_ptr<PhotoLibrary> library) {
    platform::DispatchQueue::global()->async(
        [library, picture = image.image(), completion = std::move(completion)] {
            std::string identifier;
            try {
                identifier = library->saveImage(picture).localIdentifier;
            } catch (...) {
                SaveResult refused = AssetCreationError{std::current_exception()};
                platform::DispatchQueue::main()->async([completion, refused] { completion(refused); });
                return;
            }
            // The library takes the new file in on its queue; look for the asset after that.
            library->queue()->async([library, identifier, completion] {
                SaveResult saved = library->asset(identifier);
                platform::DispatchQueue::main()->async([completion, saved] { completion(saved); });
            });
        });
}

}  // namespace mirevan::MediaPicker
