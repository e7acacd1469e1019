#include <Media/Camera.h>

#include <Core/FileManager.h>
#include <Runtime/Clock.h>

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace fs = std::filesystem;

namespace {

// Full-frame pictures: a picture of another size is scaled to cover the frame.
gfx::Image toFrame(const gfx::Image& picture) {
    if (picture.pixelWidth() == Camera::kWidth && picture.pixelHeight() == Camera::kHeight) return picture;
    return picture.scaled(Camera::kWidth, Camera::kHeight);
}

std::vector<gfx::Image> readPictures(const fs::path& folder) {
    std::vector<gfx::Image> pictures;
    auto& files = FileManager::defaultManager();
    if (!files.directoryExists(folder)) return pictures;
    for (const auto& name : files.contentsOfDirectory(folder)) {
        if (name.starts_with(".")) continue;
        if (auto image = gfx::Image::load(folder / name)) pictures.push_back(toFrame(*image));
    }
    return pictures;
}

}  // namespace

std::shared_ptr<Camera> Camera::makeDefault() {
    const fs::path folder = FileManager::defaultManager().path(SearchPathDirectory::library) / "Camera";
    if (!readPictures(folder).empty()) return make(Folder{folder});
    return make(TestPattern{});
}

std::shared_ptr<Camera> Camera::make(Source source) {
    return std::shared_ptr<Camera>(new Camera(std::move(source)));
}

Camera::Camera(Source source)
    : source_(std::move(source)), queue_(std::make_shared<DispatchQueue>("camera")) {
    if (const auto* folder = std::get_if<Folder>(&source_)) pictures_ = readPictures(folder->path);
}

Camera::~Camera() {
    std::lock_guard lock(mutex_);
    if (timer_) Clock::shared()->cancel(timer_);
}

void Camera::setFrameHandler(std::function<void(const gfx::Image&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void Camera::startRunning() {
    if (std::holds_alternative<Unavailable>(source_)) throw CameraError("No camera is available");
    if (std::holds_alternative<Folder>(source_) && pictures_.empty())
        throw CameraError("The camera's folder holds no picture");
    {
        std::lock_guard lock(mutex_);
        if (running_) return;
        running_ = true;
        startedAt_ = Clock::shared()->uptime();
        current_ = frameAt(0);
    }
    scheduleNext();
}

void Camera::stopRunning() {
    std::lock_guard lock(mutex_);
    running_ = false;
    current_.reset();
    if (timer_) Clock::shared()->cancel(std::exchange(timer_, 0));
}

bool Camera::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::optional<gfx::Image> Camera::currentFrame() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void Camera::scheduleNext() {
    auto clock = Clock::shared();
    std::weak_ptr<Camera> weak = weak_from_this();
    std::lock_guard lock(mutex_);
    if (!running_) return;
    timer_ = clock->schedule(clock->uptime() + kFrameInterval, [weak] {
        if (auto camera = weak.lock()) camera->queue_->async(weak, [](Camera& self) { self.tick(); });
    });
}

void Camera::tick() {
    std::function<void(const gfx::Image&)> handler;
    gfx::Image frame;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        frame = frameAt(Clock::shared()->uptime() - startedAt_);
        current_ = frame;
        handler = handler_;
    }
    if (handler) handler(frame);
    scheduleNext();
}

gfx::Image Camera::frameAt(double seconds) const {
    if (!pictures_.empty()) return pictures_[std::size_t(std::max(0.0, seconds)) % pictures_.size()];
    // Eight colour bars that slide a full frame width every four seconds, over a dark band that tells
    // the top from the bottom.
    static const std::uint32_t bars[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                          0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
    gfx::Image frame(kWidth, kHeight);
    std::uint32_t* pixels = frame.mutableData();
    const int shift = int(std::fmod(std::max(0.0, seconds) / 4, 1.0) * kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int bar = ((x + shift) % kWidth) * 8 / kWidth;
            pixels[y * kWidth + x] = y >= kHeight * 7 / 8 ? 0xFF202020u : bars[bar];
        }
    }
    return frame;
}

}  // namespace platform::media
