#pragma once

#include <Core/URL.h>
#include <Media/AudioPCMBuffer.h>
#include <Runtime/Error.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
class DispatchQueue;
}

namespace mirevan {

// A write asked for with no audio.
class VoiceMessagesCacheEmptyBuffers : public platform::Error {
public:
    VoiceMessagesCacheEmptyBuffers() : platform::Error("emptyBuffers") {}
};

// The one flat folder of voice-message files (<caches>/voice_messages): recordings are written here
// as "voice_message_<yyyy_MM_dd_HHmmss>.wav", downloads keep their remote names. At the first use in
// a run only the ten newest files are kept. All file work runs in order on one serial queue.
class VoiceMessagesCache {
public:
    using WriteResult = std::variant<platform::URL, std::exception_ptr>;
    static constexpr std::size_t kKeptFiles = 10;

    // The cache of the current sandbox's caches folder.
    static VoiceMessagesCache& shared();
    explicit VoiceMessagesCache(std::filesystem::path directory);
    ~VoiceMessagesCache();

    const std::filesystem::path& directory() const { return directory_; }

    // Writes the buffers as one WAV file in the first buffer's format; the completion runs on the
    // cache's queue. A second recording within the same second gets a numbered name ("…_2.wav")
    // instead of replacing the first, which may not be uploaded yet.
    void write(std::vector<platform::media::AudioPCMBuffer> buffers,
               std::function<void(WriteResult)> completion);
    // Removes one file; a failure is logged.
    void cleanupMessage(const platform::URL& url);
    // Runs after every piece of work queued so far (tests and shutdown).
    void whenIdle(std::function<void()> done);

private:
    void createDirectoryIfNeeded();
    void cleanupCache();

    std::filesystem::path directory_;
    std::shared_ptr<platform::DispatchQueue> queue_;
};

// The URL of a file of the voice-message folder, from its bare name; nothing is created or checked.
platform::URL voiceMessageURL(std::string_view fileName);

}  // namespace mirevan
