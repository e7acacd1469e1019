#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioIO.h>

#include <Media/AudioSession.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace media = platform::media;

namespace {
std::mutex sourceMutex;
std::optional<media::Microphone::Source> microphoneSource;
}  // namespace

void AudioIO::setMicrophoneSource(std::optional<media::Microphone::Source> source) {
    std::lock_guard lock(sourceMutex);
    microphoneSource = std::move(source);
}

void AudioIO::requestSession(Mode mode, std::function<void(Result)> completion) {
    platform::DispatchQueue::main()->async([mode, completion = std::move(completion)] {
        if (mode == Mode::playAndRecord && media::AudioSession::sharedInstance().recordPermission() !=
                                               media::AudioSession::RecordPermission::granted) {
            completion(std::make_exception_ptr(AudioIOError("Recording is not permitted")));
            return;
        }
        std::optional<media::Microphone::Source> source;
        {
            std::lock_guard lock(sourceMutex);
            source = microphoneSource;
        }
        auto microphone = media::Microphone::make(source ? *source : media::Microphone::defaultSource());
        completion(std::make_shared<AudioIOSession>(std::move(microphone)));
    });
}

AudioIOSession::AudioIOSession(std::shared_ptr<media::Microphone> microphone)
    : microphone_(std::move(microphone)) {}

AudioIOSession::~AudioIOSession() {
    microphone_->stop();
}

void AudioIOSession::setRecordingEnabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        if (!active_ || recording_ == enabled) return;
        recording_ = enabled;
    }
    if (!enabled) {
        microphone_->stop();
        return;
    }
    std::weak_ptr<AudioIOSession> weak = weak_from_this();
    microphone_->start([weak](const media::AudioPCMBuffer& buffer) {
        auto self = weak.lock();
        if (!self) return;
        std::vector<std::function<void(const media::AudioPCMBuffer&)>> handlers;
        {
            std::lock_guard lock(self->mutex_);
            if (!self->active_ || !self->recording_) return;
            handlers = self->handlers_;
        }
        for (const auto& handler : handlers) handler(buffer);
    });
}

void AudioIOSession::onAudioBuffer(std::function<void(const media::AudioPCMBuffer&)> handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
}

void AudioIOSession::deactivate() {
    {
        std::lock_guard lock(mutex_);
        active_ = false;
        recording_ = false;
        handlers_.clear();
    }
    microphone_->stop();
}

bool AudioIOSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

bool AudioIOSession::isRecordingEnabled() const {
    std::lock_guard lock(mutex_);
    return recording_;
}

}  // namespace mirevan
