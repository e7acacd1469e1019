#pragma once

#include <Graphics/Image.h>
#include <Runtime/Error.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::media {

// A video file that cannot be opened or decoded; the message says what is wrong.
class VideoError : public Error {
public:
    using Error::Error;
};

// One decoded picture and the time it is shown at, in seconds from the start of the video.
struct VideoFrame {
    double time = 0;
    gfx::Image image;
};

// How much of a file from elsewhere the decoder accepts.
struct VideoLimits {
    int maxSide = 4096;  // pixels, either side
};

// The first video stream of an MP4 file, decoded picture by picture into bitmaps (libavformat,
// libavcodec, libswscale). Files are untrusted: only the MP4 demuxer and the file protocol are used
// (a file cannot name other files or URLs to read), sizes are checked before pixels are allocated,
// and truncated or garbled input ends in a `VideoError` or an early end of the stream, never a crash.
// Blocking: use it off the main thread. One thread at a time.
class VideoFile {
public:
    // Opens the file and its decoder; throws VideoError.
    explicit VideoFile(const std::filesystem::path& file, VideoLimits limits = {});
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    // Seconds, as the file states it; 0 when it states none.
    double duration() const;
    // Frames a second (30 when the file does not say).
    double frameRate() const;

    // The next picture in display order; none at the end of the stream (a truncated file ends where
    // its data ends). Throws VideoError when the stream cannot be decoded on.
    std::optional<VideoFrame> nextFrame();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::media
