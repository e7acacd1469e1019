#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesRecorder.h>

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioIO.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioStreamSynchronizer.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesCache.h>

#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace media = platform::media;

std::shared_ptr<VoiceMessagesRecorder> VoiceMessagesRecorder::make(AudioStreamSynchronizer& synchronizer,
                                                                   VoiceMessagesCache& cache) {
    return std::shared_ptr<VoiceMessagesRecorder>(new VoiceMessagesRecorder(synchronizer, cache));
}

VoiceMessagesRecorder::VoiceMessagesRecorder(AudioStreamSynchronizer& synchronizer, VoiceMessagesCache& cache)
    : synchronizer_(synchronizer), cache_(cache) {}

// A recorder that goes mid-recording gives everything back and tells no one.
VoiceMessagesRecorder::~VoiceMessagesRecorder() {
    if (!recordingInProgress_) return;
    releaseSession();
    synchronizer_.resumeActiveStream();
}

double VoiceMessagesRecorder::durationOf(const std::vector<media::AudioPCMBuffer>& buffers) {
    double duration = 0;
    for (const auto& buffer : buffers) duration += double(buffer.frameLength()) / buffer.format.sampleRate;
    return duration;
}

void VoiceMessagesRecorder::start() {
    recordingInProgress_ = true;
    if (auto d = delegate.lock()) d->voiceMessagesRecorderDidStartRecording(*this);
    synchronizer_.pauseActiveStream();
    std::weak_ptr<VoiceMessagesRecorder> weak = weak_from_this();
    AudioIO::requestSession(AudioIO::Mode::playAndRecord, [weak](AudioIO::Result result) {
        auto* session = std::get_if<std::shared_ptr<AudioIOSession>>(&result);
        if (!session) return;  // refused: the stop reports the empty recording
        auto self = weak.lock();
        if (!self || !self->recordingInProgress_) {
            (*session)->deactivate();  // the user let go before the session came
            return;
        }
        self->sessionGranted(std::move(*session));
    });
}

void VoiceMessagesRecorder::sessionGranted(std::shared_ptr<AudioIOSession> session) {
    audioSession_ = std::move(session);
    audioSession_->setRecordingEnabled(true);
    std::weak_ptr<VoiceMessagesRecorder> weak = weak_from_this();
    audioSession_->onAudioBuffer([weak](const media::AudioPCMBuffer& buffer) {
        auto deliver = [weak, buffer] {
            if (auto self = weak.lock()) self->append(buffer);
        };
        if (platform::DispatchQueue::main()->isCurrent())
            deliver();
        else
            platform::DispatchQueue::main()->async(deliver);
    });
}

void VoiceMessagesRecorder::append(media::AudioPCMBuffer buffer) {
    if (!recordingInProgress_) return;  // queued before the stop
    buffers_.push_back(std::move(buffer));
    const double duration = durationOf(buffers_);
    if (auto d = delegate.lock()) d->voiceMessagesRecorderDidUpdateDuration(*this, duration);
    if (duration >= kVoiceMessageDurationMax) stop(StopReason::limitReached);
}

void VoiceMessagesRecorder::releaseSession() {
    if (!audioSession_) return;
    audioSession_->setRecordingEnabled(false);
    audioSession_->deactivate();
    audioSession_.reset();
}

void VoiceMessagesRecorder::stop(StopReason reason) {
    if (!recordingInProgress_) return;
    releaseSession();
    synchronizer_.resumeActiveStream();
    recordingInProgress_ = false;
    auto buffers = std::exchange(buffers_, {});
    const double duration = durationOf(buffers);
    // The write holds the recorder until it reports, as the outcome belongs to this recording.
    auto self = shared_from_this();
    cache_.write(std::move(buffers), [self, duration, reason](VoiceMessagesCache::WriteResult result) {
        platform::DispatchQueue::main()->async([self, duration, reason, result = std::move(result)] {
            auto d = self->delegate.lock();
            if (!d) return;
            if (auto* error = std::get_if<std::exception_ptr>(&result))
                d->voiceMessagesRecorderDidFail(*self, *error);
            else
                d->voiceMessagesRecorderDidFinish(*self, Message{std::get<platform::URL>(result), duration},
                                                  reason);
        });
    });
}

}  // namespace mirevan
