#pragma once

#include <Core/Data.h>
#include <Core/Date.h>
#include <Graphics/Image.h>
#include <Graphics/Size.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Task.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::media {

// One photo of the library.
struct PhotoAsset {
    // Stable across runs: the file's name in the library folder.
    std::string localIdentifier;
    Date creationDate;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::filesystem::path file;

    friend bool operator==(const PhotoAsset& a, const PhotoAsset& b) {
        return a.localIdentifier == b.localIdentifier;
    }
};

// What changed between two looks at the library.
struct PhotoLibraryChange {
    std::vector<PhotoAsset> fetchBefore;
    std::vector<PhotoAsset> fetchAfter;
    std::vector<std::string> insertedIdentifiers;
    std::vector<std::string> removedIdentifiers;
};

enum class ImageDeliveryMode { opportunistic, highQualityFormat, fastFormat };

// The photo library: image files (JPEG, PNG, WebP, GIF) in one folder, newest first. Saves and files
// dropped into the folder or removed from it from outside are noticed (inotify) and reported to the
// change observers. Requests and change reports answer on the library's own queue, never on main.
class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
public:
    using RequestID = std::uint64_t;
    using ObserverID = std::uint64_t;
    using ImageHandler = std::function<void(std::optional<gfx::Image> image, bool isDegraded)>;

    // The library of the sandbox: <home>/Library/Photos.
    static std::shared_ptr<PhotoLibrary> shared();
    static std::shared_ptr<PhotoLibrary> make(std::filesystem::path folder);
    ~PhotoLibrary();

    const std::filesystem::path& folder() const { return folder_; }
    const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }

    // Newest first (creation by modification date, then name).
    std::vector<PhotoAsset> fetchAssets() const;
    std::optional<PhotoAsset> asset(const std::string& localIdentifier) const;

    ObserverID registerChangeObserver(std::function<void(const PhotoLibraryChange&)> observer);
    void unregisterChangeObserver(ObserverID id);

    // The image scaled to fit `targetSize` pixels (aspect kept; none: full size). Opportunistic
    // delivery gives a small degraded image first, then the requested one; a cancelled request gets
    // nothing more. The handler runs on the library's queue.
    RequestID requestImage(const PhotoAsset& asset, std::optional<gfx::Size> targetSize,
                           ImageDeliveryMode mode, ImageHandler handler);
    void cancelImageRequest(RequestID id);

    // Writes the image as a JPEG into the library; the new asset is reported as an insertion.
    PhotoAsset saveImage(const gfx::Image& image);
    PhotoAsset saveImageData(const Data& bytes, const std::string& extension);

private:
    explicit PhotoLibrary(std::filesystem::path folder);
    void startWatching();
    void watch(int descriptor, int stopDescriptor);
    void rescan();

    std::filesystem::path folder_;
    std::shared_ptr<DispatchQueue> queue_;
    mutable std::mutex mutex_;
    std::vector<PhotoAsset> known_;
    std::map<ObserverID, std::function<void(const PhotoLibraryChange&)>> observers_;
    ObserverID nextObserver_ = 1;
    std::atomic<RequestID> nextRequest_{1};
    std::map<RequestID, bool> cancelled_;
    std::thread watcher_;
    int stopDescriptor_ = -1;
};

}  // namespace platform::media
