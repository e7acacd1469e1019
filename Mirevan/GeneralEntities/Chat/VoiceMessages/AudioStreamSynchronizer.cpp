#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioStreamSynchronizer.h>

#include <algorithm>

namespace mirevan {

AudioStreamSynchronizer& AudioStreamSynchronizer::shared() {
    static AudioStreamSynchronizer synchronizer;
    return synchronizer;
}

void AudioStreamSynchronizer::prune() {
    std::erase_if(streams_, [](const std::weak_ptr<AudioStream>& ref) { return ref.expired(); });
}

std::shared_ptr<AudioStream> AudioStreamSynchronizer::top() const {
    return streams_.empty() ? nullptr : streams_.back().lock();
}

void AudioStreamSynchronizer::activate(const std::shared_ptr<AudioStream>& stream) {
    prune();
    auto same = std::find_if(streams_.begin(), streams_.end(),
                             [&](const std::weak_ptr<AudioStream>& ref) { return ref.lock() == stream; });
    if (same != streams_.end()) streams_.erase(same);
    stream->setInterrupted(false);
    pauseActiveStream();
    streams_.push_back(stream);
}

void AudioStreamSynchronizer::deactivate(const std::shared_ptr<AudioStream>& stream) {
    prune();
    const bool wasTop = top() == stream;
    std::erase_if(streams_, [&](const std::weak_ptr<AudioStream>& ref) { return ref.lock() == stream; });
    if (wasTop) resumeActiveStream();
}

void AudioStreamSynchronizer::pauseActiveStream() {
    auto stream = top();
    if (!stream || !stream->isPlaying()) return;
    stream->setInterrupted(true);
    stream->pause();
}

void AudioStreamSynchronizer::resumeActiveStream() {
    auto stream = top();
    if (!stream || !stream->isInterrupted()) return;
    stream->setInterrupted(false);
    stream->resume();
}

}  // namespace mirevan
