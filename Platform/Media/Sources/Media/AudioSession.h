#pragma once

#include <functional>

namespace platform::media {

// The app's audio session, as far as recording needs it: whether the user lets the app use the
// microphone. The choice is kept with the other media choices (MediaAccess::microphone), asked over
// the window by the media-access prompt or answered by a preset.
class AudioSession {
public:
    enum class RecordPermission { undetermined, denied, granted };

    static AudioSession& sharedInstance();

    RecordPermission recordPermission() const;
    // Asks once when undetermined; a decided permission answers at once. The answer may come on any
    // thread (the prompt's answer comes on main).
    void requestRecordPermission(std::function<void(bool granted)> response);

private:
    AudioSession() = default;
};

}  // namespace platform::media
