#pragma once

#include <Media/PhotoLibrary.h>
#include <Reactive/Never.h>
#include <Reactive/Signal.h>
#include <UI/Kit/UIControls.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace mirevan::MediaPicker {

// One look at the camera roll, newest first. Two are the same fetch only when they are one object.
using FetchResult = std::shared_ptr<const std::vector<platform::media::PhotoAsset>>;

// What happened to the camera roll: the first fetch, a change without an item-by-item description,
// or one with it (indexes of removals in the old fetch, of insertions and changes in the new one).
struct AssetsEvent {
    struct MoveAssetModel {
        std::int64_t oldIndex = 0;
        std::int64_t newIndex = 0;
        friend auto operator<=>(const MoveAssetModel&, const MoveAssetModel&) = default;
    };
    using IndexSet = std::set<std::int64_t>;

    struct Initial {
        FetchResult collection;
        friend bool operator==(const Initial&, const Initial&) = default;
    };
    struct Update {
        FetchResult collection;
        friend bool operator==(const Update&, const Update&) = default;
    };
    struct IncrementalUpdate {
        FetchResult collection;
        std::optional<IndexSet> insertions;
        std::optional<IndexSet> deletions;
        std::optional<IndexSet> changes;
        std::set<MoveAssetModel> moves;
        friend bool operator==(const IncrementalUpdate&, const IncrementalUpdate&) = default;
    };
    std::variant<Initial, Update, IncrementalUpdate> value;
    friend bool operator==(const AssetsEvent&, const AssetsEvent&) = default;

    // The item-by-item event: changes that are also removals are dropped (an empty set stays an
    // empty set), and a move reported twice counts once.
    static AssetsEvent incremental(FetchResult after, std::optional<IndexSet> insertions,
                                   std::optional<IndexSet> deletions, std::optional<IndexSet> changed,
                                   const std::vector<MoveAssetModel>& moves);
};

// A save the library refused, with its reason when it gave one.
struct AssetCreationError {
    std::exception_ptr error;
};

// The picker's model: fetches the camera roll once, then turns every change of the library into an
// event. Events come on the library's queue; subscribers hop to main before touching views.
class GalleryDataSource : public std::enable_shared_from_this<GalleryDataSource> {
public:
    using SaveResult = std::variant<std::optional<platform::media::PhotoAsset>, AssetCreationError>;

    static std::shared_ptr<GalleryDataSource> make(
        std::shared_ptr<platform::media::PhotoLibrary> library = platform::media::PhotoLibrary::shared());
    ~GalleryDataSource();

    // Never fails. A subscriber arriving after the first fetch seeds itself with lastCollection().
    const platform::Signal<AssetsEvent, platform::Never>& output() const { return collectionPipe_.first; }
    // None until the first fetch has finished.
    FetchResult lastCollection() const { return lastCollection_.load(); }

    // Writes the image into the library; the completion runs on main with the new asset (none when
    // it cannot be found again) or the library's refusal.
    static void saveImage(
        const platform::ui::UIImage& image, std::function<void(SaveResult)> completion,
        std::shared_ptr<platform::media::PhotoLibrary> library = platform::media::PhotoLibrary::shared());

private:
    explicit GalleryDataSource(std::shared_ptr<platform::media::PhotoLibrary> library);
    void start();
    void photoLibraryDidChange(const platform::media::PhotoLibraryChange& change);

    std::shared_ptr<platform::media::PhotoLibrary> library_;
    platform::media::PhotoLibrary::ObserverID observer_ = 0;
    // Every event goes into the second and out of the first.
    std::pair<platform::Signal<AssetsEvent, platform::Never>,
              platform::Observer<AssetsEvent, platform::Never>>
        collectionPipe_;
    // Written on the library's queue, read by subscribers on main.
    std::atomic<FetchResult> lastCollection_;
};

}  // namespace mirevan::MediaPicker
