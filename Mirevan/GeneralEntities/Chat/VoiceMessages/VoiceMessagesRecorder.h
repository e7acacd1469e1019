#pragma once

#include <Core/URL.h>
#include <Media/AudioPCMBuffer.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace mirevan {

class AudioIOSession;
class AudioStreamSynchronizer;
class VoiceMessagesCache;
class VoiceMessagesRecorderDelegate;

// Records a voice message for the bot: takes a play-and-record session, keeps the microphone's
// buffers in memory, stops by itself at 20 s, has the cache write the WAV file and hands the result
// to its delegate, which sends or deletes it. Whatever stream was playing pauses meanwhile.
// Main thread only; held by a shared_ptr (what it hands to others holds it weakly).
class VoiceMessagesRecorder : public std::enable_shared_from_this<VoiceMessagesRecorder> {
public:
    // A written recording: its WAV file and the length of the recorded audio in seconds.
    struct Message {
        platform::URL url;
        double duration = 0;
        friend bool operator==(const Message&, const Message&) = default;
    };
    enum class StopReason : std::uint8_t { released, cancelled, limitReached };

    static constexpr double kVoiceMessageDurationMax = 20.0;

    static std::shared_ptr<VoiceMessagesRecorder> make(AudioStreamSynchronizer& synchronizer,
                                                       VoiceMessagesCache& cache);
    ~VoiceMessagesRecorder();

    std::weak_ptr<VoiceMessagesRecorderDelegate> delegate;

    void start();
    void stop(StopReason reason);
    bool isRecording() const { return recordingInProgress_; }

private:
    VoiceMessagesRecorder(AudioStreamSynchronizer& synchronizer, VoiceMessagesCache& cache);
    void sessionGranted(std::shared_ptr<AudioIOSession> session);
    void append(platform::media::AudioPCMBuffer buffer);
    void releaseSession();
    static double durationOf(const std::vector<platform::media::AudioPCMBuffer>& buffers);

    AudioStreamSynchronizer& synchronizer_;
    VoiceMessagesCache& cache_;
    std::shared_ptr<AudioIOSession> audioSession_;
    std::vector<platform::media::AudioPCMBuffer> buffers_;
    bool recordingInProgress_ = false;
};

class VoiceMessagesRecorderDelegate {
public:
    virtual ~VoiceMessagesRecorderDelegate() = default;
    virtual void voiceMessagesRecorderDidStartRecording(VoiceMessagesRecorder& recorder) = 0;
    virtual void voiceMessagesRecorderDidUpdateDuration(VoiceMessagesRecorder& recorder, double duration) = 0;
    virtual void voiceMessagesRecorderDidFinish(VoiceMessagesRecorder& recorder,
                                                const VoiceMessagesRecorder::Message& message,
                                                VoiceMessagesRecorder::StopReason reason) = 0;
    virtual void voiceMessagesRecorderDidFail(VoiceMessagesRecorder& recorder, std::exception_ptr error) = 0;
};

using VoiceMessage = VoiceMessagesRecorder::Message;

}  // namespace mirevan
