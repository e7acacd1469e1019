#include <Media/AudioSession.h>

#include <Media/MediaAccess.h>

namespace platform::media {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

AudioSession::RecordPermission AudioSession::recordPermission() const {
    switch (MediaAccess::status(MediaAccessKind::microphone)) {
        case MediaAccessStatus::notDetermined:
            return RecordPermission::undetermined;
        case MediaAccessStatus::denied:
            return RecordPermission::denied;
        case MediaAccessStatus::authorized:
            return RecordPermission::granted;
    }
    return RecordPermission::denied;
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> response) {
    MediaAccess::request(MediaAccessKind::microphone,
                         [response = std::move(response)](MediaAccessStatus status) {
                             if (response) response(status == MediaAccessStatus::authorized);
                         });
}

}  // namespace platform::media
