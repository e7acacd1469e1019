#pragma once

#include <Media/AudioPCMBuffer.h>
#include <Media/Microphone.h>
#include <Runtime/Error.h>

#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace mirevan {

class AudioIOSession;

// A session that could not be had: recording without the user's leave to use the microphone.
class AudioIOError : public platform::Error {
public:
    using platform::Error::Error;
};

// The app's audio sessions, as recording needs them: a session in play-and-record mode gives the
// microphone's buffers to its clients while recording is enabled. Each granted session hears a
// microphone of its own (the default source unless one is set for tests and scripted runs).
class AudioIO {
public:
    enum class Mode { ambient, playAndRecord, playback };
    using Result = std::variant<std::shared_ptr<AudioIOSession>, std::exception_ptr>;

    // The completion runs on main, later, never inside the call.
    static void requestSession(Mode mode, std::function<void(Result)> completion);
    // The microphone source of sessions granted from now on; none restores the default.
    static void setMicrophoneSource(std::optional<platform::media::Microphone::Source> source);
};

// One client's handle on a session. Buffers arrive on the microphone's queue.
class AudioIOSession : public std::enable_shared_from_this<AudioIOSession> {
public:
    explicit AudioIOSession(std::shared_ptr<platform::media::Microphone> microphone);
    ~AudioIOSession();

    void setRecordingEnabled(bool enabled);
    void onAudioBuffer(std::function<void(const platform::media::AudioPCMBuffer&)> handler);
    // Gives the session back: recording stops and no further buffer is handed out.
    void deactivate();
    bool isActive() const;
    bool isRecordingEnabled() const;

private:
    std::shared_ptr<platform::media::Microphone> microphone_;
    mutable std::mutex mutex_;
    std::vector<std::function<void(const platform::media::AudioPCMBuffer&)>> handlers_;
    bool active_ = true;
    bool recording_ = false;
};

}  // namespace mirevan
