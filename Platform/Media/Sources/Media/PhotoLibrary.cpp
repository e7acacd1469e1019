#include <Media/PhotoLibrary.h>

#include <Core/FileManager.h>
#include <Core/UUID.h>
#include <Runtime/Clock.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::media {

namespace fs = std::filesystem;

namespace {

bool isImageName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    std::string extension = fs::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".webp" ||
           extension == ".gif";
}

std::vector<PhotoAsset> scan(const fs::path& folder) {
    auto& files = FileManager::defaultManager();
    std::vector<PhotoAsset> assets;
    std::vector<std::string> names;
    try {
        names = files.contentsOfDirectory(folder);
    } catch (const std::exception&) {
        return assets;
    }
    for (const auto& name : names) {
        if (!isImageName(name)) continue;
        const fs::path file = folder / name;
        try {
            const auto attributes = files.attributesOfItem(file);
            if (attributes.type != FileType::regular || attributes.size == 0) continue;
            auto bytes = files.contentsIfReadable(file);
            if (!bytes) continue;
            // Only the header is needed for the size, but a decode keeps one path for every format.
            auto image = gfx::Image::decode(bytes->bytes());
            if (!image) continue;
            assets.push_back(
                {name, attributes.modificationDate, image->pixelWidth(), image->pixelHeight(), file});
        } catch (const std::exception&) {
        }
    }
    std::sort(assets.begin(), assets.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
        if (a.creationDate != b.creationDate) return a.creationDate > b.creationDate;
        return a.localIdentifier > b.localIdentifier;
    });
    return assets;
}

gfx::Image fitted(const gfx::Image& image, gfx::Size target) {
    const double factor =
        std::min({target.width / image.pixelWidth(), target.height / image.pixelHeight(), 1.0});
    if (factor >= 1) return image;
    return image.scaled(std::max(1, int(std::lround(image.pixelWidth() * factor))),
                        std::max(1, int(std::lround(image.pixelHeight() * factor))));
}

}  // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<PhotoLibrary>> libraries;
    const fs::path folder = FileManager::defaultManager().path(SearchPathDirectory::library) / "Photos";
    std::lock_guard lock(mutex);
    if (auto existing = libraries[folder].lock()) return existing;
    auto made = make(folder);
    libraries[folder] = made;
    return made;
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::make(fs::path folder) {
    std::shared_ptr<PhotoLibrary> library(new PhotoLibrary(std::move(folder)));
    library->startWatching();
    return library;
}

PhotoLibrary::PhotoLibrary(fs::path folder)
    : folder_(std::move(folder)), queue_(std::make_shared<DispatchQueue>("photo-library")) {
    FileManager::defaultManager().createDirectory(folder_, true);
    known_ = scan(folder_);
}

PhotoLibrary::~PhotoLibrary() {
    if (stopDescriptor_ >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(stopDescriptor_, &one, sizeof one);
    }
    if (watcher_.joinable()) watcher_.join();
    if (stopDescriptor_ >= 0) ::close(stopDescriptor_);
}

void PhotoLibrary::startWatching() {
    const int descriptor = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (descriptor < 0) return;
    if (::inotify_add_watch(descriptor, folder_.c_str(),
                            IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE) < 0) {
        ::close(descriptor);
        return;
    }
    stopDescriptor_ = ::eventfd(0, EFD_CLOEXEC);
    std::weak_ptr<PhotoLibrary> weak = shared_from_this();
    const int stop = stopDescriptor_;
    // The thread holds the library weakly: a rescan runs only while it lives.
    watcher_ = std::thread([weak, descriptor, stop] {
        pollfd fds[2] = {{descriptor, POLLIN, 0}, {stop, POLLIN, 0}};
        char buffer[4096];
        while (true) {
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) break;
            while (::read(descriptor, buffer, sizeof buffer) > 0) {
            }
            if (auto library = weak.lock())
                library->queue_->async(weak, [](PhotoLibrary& self) { self.rescan(); });
        }
        ::close(descriptor);
    });
}

void PhotoLibrary::rescan() {
    auto after = scan(folder_);
    PhotoLibraryChange change;
    std::vector<std::function<void(const PhotoLibraryChange&)>> observers;
    {
        std::lock_guard lock(mutex_);
        std::set<std::string> before, now;
        for (const auto& asset : known_) before.insert(asset.localIdentifier);
        for (const auto& asset : after) now.insert(asset.localIdentifier);
        for (const auto& asset : after)
            if (!before.count(asset.localIdentifier))
                change.insertedIdentifiers.push_back(asset.localIdentifier);
        for (const auto& asset : known_)
            if (!now.count(asset.localIdentifier)) change.removedIdentifiers.push_back(asset.localIdentifier);
        if (change.insertedIdentifiers.empty() && change.removedIdentifiers.empty()) return;
        change.fetchBefore = known_;
        change.fetchAfter = after;
        known_ = std::move(after);
        for (const auto& [id, observer] : observers_) observers.push_back(observer);
    }
    for (const auto& observer : observers) observer(change);
}

std::vector<PhotoAsset> PhotoLibrary::fetchAssets() const {
    std::lock_guard lock(mutex_);
    return known_;
}

std::optional<PhotoAsset> PhotoLibrary::asset(const std::string& localIdentifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& asset : known_)
        if (asset.localIdentifier == localIdentifier) return asset;
    return std::nullopt;
}

PhotoLibrary::ObserverID PhotoLibrary::registerChangeObserver(
    std::function<void(const PhotoLibraryChange&)> observer) {
    std::lock_guard lock(mutex_);
    const auto id = nextObserver_++;
    observers_[id] = std::move(observer);
    return id;
}

void PhotoLibrary::unregisterChangeObserver(ObserverID id) {
    std::lock_guard lock(mutex_);
    observers_.erase(id);
}

PhotoLibrary::RequestID PhotoLibrary::requestImage(const PhotoAsset& asset,
                                                   std::optional<gfx::Size> targetSize,
                                                   ImageDeliveryMode mode, ImageHandler handler) {
    const RequestID id = nextRequest_++;
    {
        std::lock_guard lock(mutex_);
        cancelled_[id] = false;
    }
    auto isCancelled = [weak = weak_from_this(), id] {
        auto self = weak.lock();
        if (!self) return true;
        std::lock_guard lock(self->mutex_);
        auto found = self->cancelled_.find(id);
        return found == self->cancelled_.end() || found->second;
    };
    queue_->async([weak = weak_from_this(), id, file = asset.file, targetSize, mode, handler, isCancelled] {
        auto finish = [&](std::optional<gfx::Image> image, bool degraded) {
            if (isCancelled()) return;
            handler(std::move(image), degraded);
        };
        auto bytes = FileManager::defaultManager().contentsIfReadable(file);
        std::optional<gfx::Image> image;
        if (bytes) image = gfx::Image::decode(bytes->bytes());
        if (image && mode == ImageDeliveryMode::opportunistic) {
            // A quick look first: an eighth of the requested size.
            const gfx::Size target =
                targetSize.value_or(gfx::Size{double(image->pixelWidth()), double(image->pixelHeight())});
            finish(fitted(*image, {std::max(1.0, target.width / 8), std::max(1.0, target.height / 8)}), true);
        }
        if (image && targetSize) image = fitted(*image, *targetSize);
        finish(std::move(image), false);
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            self->cancelled_.erase(id);
        }
    });
    return id;
}

void PhotoLibrary::cancelImageRequest(RequestID id) {
    std::lock_guard lock(mutex_);
    auto found = cancelled_.find(id);
    if (found != cancelled_.end()) found->second = true;
}

PhotoAsset PhotoLibrary::saveImage(const gfx::Image& image) {
    return saveImageData(Data(image.jpegData(0.9)), "jpg");
}

PhotoAsset PhotoLibrary::saveImageData(const Data& bytes, const std::string& extension) {
    auto& files = FileManager::defaultManager();
    const std::string name = "IMG_" + UUID().uuidString() + "." + extension;
    const fs::path file = folder_ / name;
    files.write(bytes, file);
    const Date now(Clock::shared()->now());
    files.setDates(file, now, now);
    auto image = gfx::Image::decode(bytes.bytes());
    PhotoAsset asset{name, now, image ? image->pixelWidth() : 0, image ? image->pixelHeight() : 0, file};
    // Reported at once rather than when the watcher notices, so a caller sees its save in the next fetch.
    queue_->async(weak_from_this(), [](PhotoLibrary& self) { self.rescan(); });
    return asset;
}

}  // namespace platform::media
