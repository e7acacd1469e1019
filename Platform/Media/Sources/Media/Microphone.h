#pragma once

#include <Media/AudioPCMBuffer.h>
#include <Runtime/Clock.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>

namespace platform {
class DispatchQueue;
}

namespace platform::media {

// The microphone: 16 kHz mono 16-bit buffers of 3200 frames (0.2 s), one every 0.2 s of the platform
// clock, delivered on the microphone's own queue. What it hears comes from a capture device, a WAV
// file (played once, then silence) or silence.
class Microphone : public std::enable_shared_from_this<Microphone> {
public:
    static constexpr double kSampleRate = 16000;
    static constexpr std::size_t kFramesPerBuffer = 3200;
    static constexpr double kBufferInterval = double(kFramesPerBuffer) / kSampleRate;

    struct Silence {};
    struct File {
        std::filesystem::path path;
    };
    struct Device {};
    using Source = std::variant<Silence, File, Device>;

    // The file named by MIREVAN_AUDIO_INPUT when set (a named file is a deliberate choice), else the
    // system's capture device when there is one, else silence.
    static Source defaultSource();
    // A file that cannot be read, or a device that cannot be opened, is heard as silence.
    static std::shared_ptr<Microphone> make(Source source = defaultSource());
    ~Microphone();

    // Starts delivering buffers to `handler` (on the microphone's queue); a running one keeps going
    // with the new handler.
    void start(std::function<void(const AudioPCMBuffer&)> handler);
    // No buffer is delivered after stop returns, except one already being handed over.
    void stop();
    bool isRunning() const;
    // Where the audio comes from after opening: a failed file or device shows as Silence.
    const Source& source() const { return source_; }

private:
    explicit Microphone(Source source);
    void scheduleNext();
    void tick();
    AudioPCMBuffer nextBuffer();
    void openDevice();
    void closeDevice();

    Source source_;
    std::shared_ptr<DispatchQueue> queue_;
    AudioPCMBuffer fileAudio_;
    std::size_t filePosition_ = 0;
    std::uint32_t device_ = 0;
    void* deviceSink_ = nullptr;  // what the device's callback feeds; lives while the device is open

    mutable std::mutex mutex_;
    std::vector<std::int16_t> captured_;
    std::function<void(const AudioPCMBuffer&)> handler_;
    bool running_ = false;
    double startedAt_ = 0;
    std::uint64_t delivered_ = 0;
    TimerId timer_ = 0;
};

}  // namespace platform::media
