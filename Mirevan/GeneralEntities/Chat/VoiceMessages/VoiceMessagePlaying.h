#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>

#include <Core/URL.h>
#include <Reactive/AnyPublisher.h>

#include <optional>
#include <string>
#include <variant>

namespace mirevan {

// Where the download of one voice message stands.
struct VoiceMessageDownloadState {
    struct Downloading {
        double progress = 0;
        friend bool operator==(const Downloading&, const Downloading&) = default;
    };
    struct Downloaded {
        platform::URL file;
        friend bool operator==(const Downloaded&, const Downloaded&) = default;
    };
    struct Failed {
        std::string error;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    std::variant<Idle, Downloading, Downloaded, Failed> value;
    friend bool operator==(const VoiceMessageDownloadState&, const VoiceMessageDownloadState&) = default;
};

// Where the voice-message player stands.
struct VoiceMessagePlaybackState {
    struct Playing {
        double progress = 0;  // 0…1 of the file
        friend bool operator==(const Playing&, const Playing&) = default;
    };
    struct Paused {
        double progress = 0;
        friend bool operator==(const Paused&, const Paused&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    std::variant<Idle, Playing, Paused> value;
    friend bool operator==(const VoiceMessagePlaybackState&, const VoiceMessagePlaybackState&) = default;
};

// Downloads the files of voice messages, one state per message id. Main thread.
class VoiceMessageDownloading {
public:
    virtual ~VoiceMessageDownloading() = default;
    // The message's state, its current one first; idle for a message never downloaded.
    virtual platform::AnyPublisher<VoiceMessageDownloadState> statePublisher(
        const std::string& messageID) = 0;
    virtual void download(const std::string& messageID, const platform::URL& url, bool direct) = 0;
    // Stops the message's download and sets its state back to idle.
    virtual void cancelDownload(const std::string& messageID) = 0;
};

// Plays one voice message at a time. Main thread.
class VoiceMessagePlaying {
public:
    virtual ~VoiceMessagePlaying() = default;
    // Each sends its current value first.
    virtual platform::AnyPublisher<VoiceMessagePlaybackState> state() = 0;
    virtual platform::AnyPublisher<std::optional<std::string>> playingMessageID() = 0;
    // Plays the message from its start, downloading it first when it is remote.
    virtual void play(const std::string& messageID,
                      const Chat::DialogMessage::VoiceContentModel::Source& source) = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    // To a fraction 0…1 of the file.
    virtual void seek(double progress) = 0;
    virtual void stop() = 0;
};

}  // namespace mirevan
