#pragma once

#include <Media/AudioPCMBuffer.h>
#include <Runtime/Error.h>

#include <filesystem>
#include <vector>

namespace platform::media {

// A read or write of an audio file that failed; the message names the file and the reason.
class AudioFileError : public Error {
public:
    using Error::Error;
};

// Audio files through libsndfile.
namespace AudioFile {

// Writes the buffers, in order, as a 16-bit PCM WAV file in the format of the first buffer, replacing
// a file of that name. Buffers of another format are refused. Throws AudioFileError.
void writeWAV(const std::filesystem::path& file, const std::vector<AudioPCMBuffer>& buffers);

// Reads a whole file as 16 kHz mono 16-bit samples: channels mixed down, the rate converted by
// libsoxr. Files longer than `maximumSeconds`, with more than 8 channels or an implausible rate are
// refused. Throws AudioFileError.
AudioPCMBuffer readAsMono16k(const std::filesystem::path& file, double maximumSeconds = 600);

}  // namespace AudioFile

}  // namespace platform::media
