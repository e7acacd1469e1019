#pragma once

#include <memory>
#include <vector>

namespace mirevan {

// A long-running sound (background music, a voice message being played).
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual bool isPlaying() const = 0;
    virtual bool isInterrupted() const = 0;
    virtual void setInterrupted(bool interrupted) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// Only one stream is heard at a time: the streams form a stack (held weakly), activating one pauses
// the one below, and a feature that needs silence for a while (recording) pauses and later resumes the
// top one. A stream is resumed only if the synchronizer paused it. Main thread only.
class AudioStreamSynchronizer {
public:
    static AudioStreamSynchronizer& shared();

    void activate(const std::shared_ptr<AudioStream>& stream);
    void deactivate(const std::shared_ptr<AudioStream>& stream);
    void pauseActiveStream();
    void resumeActiveStream();

private:
    void prune();
    std::shared_ptr<AudioStream> top() const;
    std::vector<std::weak_ptr<AudioStream>> streams_;
};

}  // namespace mirevan
