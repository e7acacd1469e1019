#pragma once

#include <Graphics/Image.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace platform::media {

class CameraError : public Error {
public:
    using Error::Error;
};

// The camera: no device here, so its pictures come from the image files of a folder (each shown in
// turn for a second) or from a moving test pattern, at 640 × 480 and 30 frames a second on the
// platform clock. A source that gives no picture fails `startRunning` with CameraError.
class Camera : public std::enable_shared_from_this<Camera> {
public:
    struct TestPattern {};
    struct Folder {
        std::filesystem::path path;
    };
    struct Unavailable {};
    using Source = std::variant<TestPattern, Folder, Unavailable>;

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kFrameInterval = 1.0 / 30;

    // The sandbox's camera: the images in <home>/Library/Camera when there are any, else the pattern.
    static std::shared_ptr<Camera> makeDefault();
    static std::shared_ptr<Camera> make(Source source);
    ~Camera();

    // Frames reach the handler on the camera's queue.
    void setFrameHandler(std::function<void(const gfx::Image&)> handler);
    void startRunning();
    void stopRunning();
    bool isRunning() const;

    // The frame showing now; none while stopped.
    std::optional<gfx::Image> currentFrame() const;
    // The frame at `seconds` since the start, as the source draws it.
    gfx::Image frameAt(double seconds) const;

    const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }

private:
    explicit Camera(Source source);
    void tick();
    void scheduleNext();

    Source source_;
    std::vector<gfx::Image> pictures_;
    std::shared_ptr<DispatchQueue> queue_;
    mutable std::mutex mutex_;
    std::function<void(const gfx::Image&)> handler_;
    bool running_ = false;
    double startedAt_ = 0;
    std::uint64_t timer_ = 0;
    std::optional<gfx::Image> current_;
};

}  // namespace platform::media
