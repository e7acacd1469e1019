#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::media {

// The sample layout of a buffer: 16-bit signed integer samples, interleaved when there is more than
// one channel.
struct AudioFormat {
    double sampleRate = 16000;
    int channelCount = 1;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// A stretch of audio in memory.
struct AudioPCMBuffer {
    AudioFormat format;
    std::vector<std::int16_t> samples;

    std::size_t frameLength() const {
        return format.channelCount > 0 ? samples.size() / std::size_t(format.channelCount) : 0;
    }
    double duration() const { return format.sampleRate > 0 ? double(frameLength()) / format.sampleRate : 0; }
};

}  // namespace platform::media
