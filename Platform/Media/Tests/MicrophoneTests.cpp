#include <Media/AudioFile.h>
#include <Media/AudioSession.h>
#include <Media/MediaAccess.h>
#include <Media/Microphone.h>

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <mutex>

namespace platform::media {
namespace {

// A tone of `seconds` at `rate` with `channels`, the left channel a 440 Hz sine, the others silent.
AudioPCMBuffer toneOf(double seconds, double rate, int channels) {
    AudioPCMBuffer buffer;
    buffer.format = {rate, channels};
    const auto frames = std::size_t(seconds * rate);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer.samples.push_back(
                c == 0 ? std::int16_t(16000 * std::sin(2 * M_PI * 440 * double(i) / rate)) : 0);
    return buffer;
}

class MicrophoneTest : public ::testing::Test {
protected:
    struct Heard {
        std::mutex mutex;
        std::vector<AudioPCMBuffer> buffers;
    };
    std::function<void(const AudioPCMBuffer&)> collect() {
        return [heard = heard_](const AudioPCMBuffer& b) {
            std::lock_guard lock(heard->mutex);
            heard->buffers.push_back(b);
        };
    }
    std::size_t count() {
        std::lock_guard lock(heard_->mutex);
        return heard_->buffers.size();
    }

    ManualClockScope clock_;
    TemporaryHome home_;
    std::shared_ptr<Heard> heard_ = std::make_shared<Heard>();
};

TEST_F(MicrophoneTest, AFileIsHeardResampledAndPacedThenSilence) {
    auto wav = home_.path() / "voice.wav";
    AudioFile::writeWAV(wav, {toneOf(0.3, 44100, 2)});

    auto microphone = Microphone::make(Microphone::File{wav});
    ASSERT_TRUE(std::holds_alternative<Microphone::File>(microphone->source()));
    microphone->start(collect());
    clock_->advance(0.19);
    EXPECT_EQ(count(), 0u);
    clock_->advance(0.01);
    EXPECT_EQ(count(), 1u);
    clock_->advance(0.8);
    ASSERT_EQ(count(), 5u) << "one buffer every 0.2 s";

    std::lock_guard lock(heard_->mutex);
    auto loudness = [](const AudioPCMBuffer& b, std::size_t from, std::size_t to) {
        double peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(double(b.samples[i])));
        return peak;
    };
    for (const auto& b : heard_->buffers) {
        EXPECT_EQ(b.format, (AudioFormat{16000, 1}));
        EXPECT_EQ(b.frameLength(), 3200u);
    }
    // Mixed down to half the left channel's level; 0.3 s of tone is 4800 frames.
    EXPECT_NEAR(loudness(heard_->buffers[0], 0, 3200), 8000, 400);
    EXPECT_GT(loudness(heard_->buffers[1], 0, 1500), 7000);
    EXPECT_LT(loudness(heard_->buffers[1], 1700, 3200), 50);
    EXPECT_EQ(loudness(heard_->buffers[2], 0, 3200), 0);
}

TEST_F(MicrophoneTest, StopEndsDeliveryAndAStartBeginsAgain) {
    auto microphone = Microphone::make(Microphone::Silence{});
    microphone->start(collect());
    clock_->advance(0.5);
    microphone->stop();
    clock_->advance(1);
    EXPECT_EQ(count(), 2u);
    microphone->start(collect());
    clock_->advance(0.2);
    EXPECT_EQ(count(), 3u);
    microphone.reset();
    clock_->advance(1);
    EXPECT_EQ(count(), 3u) << "a microphone that is gone delivers nothing";
}

TEST_F(MicrophoneTest, UnreadableInputIsSilenceNotACrash) {
    auto junk = home_.path() / "junk.wav";
    std::ofstream(junk) << "RIFF\xff\xff\xff\x7fWAVEfmt garbage";
    const std::vector<Microphone::Source> sources = {Microphone::File{junk},
                                                     Microphone::File{home_.path() / "missing.wav"}};
    for (const auto& source : sources) {
        auto microphone = Microphone::make(source);
        EXPECT_TRUE(std::holds_alternative<Microphone::Silence>(microphone->source()));
    }
    auto longFile = home_.path() / "long.wav";
    AudioFile::writeWAV(longFile, {toneOf(2, 8000, 1)});
    EXPECT_THROW(AudioFile::readAsMono16k(longFile, 1), AudioFileError);
    EXPECT_THROW(AudioFile::writeWAV(home_.path() / "none.wav", {}), AudioFileError);
    EXPECT_THROW(
        AudioFile::writeWAV(home_.path() / "mixed.wav", {toneOf(0.1, 16000, 1), toneOf(0.1, 8000, 1)}),
        AudioFileError);
}

TEST_F(MicrophoneTest, RecordPermissionIsKeptAndAskedOnce) {
    auto& session = AudioSession::sharedInstance();
    MediaAccess::reset();
    EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::undetermined);
    int asked = 0;
    MediaAccess::setPrompt([&](MediaAccessKind kind, std::function<void(bool)> answer) {
        ++asked;
        EXPECT_EQ(kind, MediaAccessKind::microphone);
        answer(false);
    });
    std::vector<bool> answers;
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    MediaAccess::setPrompt({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::denied);
    MediaAccess::reset();
}

}  // namespace
}  // namespace platform::media
