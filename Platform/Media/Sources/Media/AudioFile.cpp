#include <Media/AudioFile.h>

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace platform::media::AudioFile {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason) {
    throw AudioFileError("Audio file " + file.string() + ": " + reason);
}

}  // namespace

void writeWAV(const std::filesystem::path& file, const std::vector<AudioPCMBuffer>& buffers) {
    if (buffers.empty()) fail(file, "no audio to write");
    const AudioFormat format = buffers.front().format;
    if (format.channelCount < 1 || format.channelCount > 8 || format.sampleRate < 1000 ||
        format.sampleRate > 384000)
        fail(file, "unsupported format");
    SF_INFO info{};
    info.samplerate = int(std::lround(format.sampleRate));
    info.channels = format.channelCount;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndfileHandle out(sf_open(file.c_str(), SFM_WRITE, &info));
    if (!out) fail(file, sf_strerror(nullptr));
    for (const auto& buffer : buffers) {
        if (buffer.format != format) fail(file, "buffers of different formats");
        const auto count = sf_count_t(buffer.samples.size());
        if (sf_write_short(out.get(), buffer.samples.data(), count) != count)
            fail(file, sf_strerror(out.get()));
    }
}

AudioPCMBuffer readAsMono16k(const std::filesystem::path& file, double maximumSeconds) {
    SF_INFO info{};
    SndfileHandle in(sf_open(file.c_str(), SFM_READ, &info));
    if (!in) fail(file, sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 8) fail(file, "unsupported channel count");
    if (info.samplerate < 1000 || info.samplerate > 384000) fail(file, "unsupported sample rate");
    if (info.frames < 0 || double(info.frames) / info.samplerate > maximumSeconds) fail(file, "too long");

    std::vector<float> interleaved(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t read = sf_readf_float(in.get(), interleaved.data(), info.frames);
    std::vector<float> mono(std::size_t(std::max<sf_count_t>(read, 0)));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[frame * std::size_t(info.channels) + std::size_t(c)];
        mono[frame] = sum / float(info.channels);
    }

    constexpr double kRate = 16000;
    std::vector<float> resampled;
    if (info.samplerate == int(kRate)) {
        resampled = std::move(mono);
    } else {
        resampled.resize(std::size_t(std::ceil(double(mono.size()) * kRate / info.samplerate)) + 16);
        std::size_t done = 0;
        soxr_error_t error =
            soxr_oneshot(info.samplerate, kRate, 1, mono.data(), mono.size(), nullptr, resampled.data(),
                         resampled.size(), &done, nullptr, nullptr, nullptr);
        if (error) fail(file, std::string("resampling failed: ") + error);
        resampled.resize(done);
    }

    AudioPCMBuffer buffer;
    buffer.format = {kRate, 1};
    buffer.samples.reserve(resampled.size());
    for (float sample : resampled)
        buffer.samples.push_back(std::int16_t(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    return buffer;
}

}  // namespace platform::media::AudioFile
