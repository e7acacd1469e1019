#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioIO.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioStreamSynchronizer.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesCache.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesRecorder.h>

#include <CoreTesting/TemporaryHome.h>
#include <Media/AudioFile.h>
#include <Media/MediaAccess.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace mirevan {
namespace {

namespace fs = std::filesystem;
namespace media = platform::media;
using Reason = VoiceMessagesRecorder::StopReason;

struct RecorderLog final : VoiceMessagesRecorderDelegate {
    int started = 0;
    std::vector<double> durations;
    std::vector<std::pair<VoiceMessage, Reason>> finished;
    std::vector<std::exception_ptr> failures;
    void voiceMessagesRecorderDidStartRecording(VoiceMessagesRecorder&) override { ++started; }
    void voiceMessagesRecorderDidUpdateDuration(VoiceMessagesRecorder&, double d) override {
        durations.push_back(d);
    }
    void voiceMessagesRecorderDidFinish(VoiceMessagesRecorder&, const VoiceMessage& m, Reason r) override {
        finished.emplace_back(m, r);
    }
    void voiceMessagesRecorderDidFail(VoiceMessagesRecorder&, std::exception_ptr e) override {
        failures.push_back(e);
    }
};

struct FakeStream final : AudioStream {
    bool playing = true, interrupted = false;
    bool isPlaying() const override { return playing; }
    bool isInterrupted() const override { return interrupted; }
    void setInterrupted(bool value) override { interrupted = value; }
    void pause() override { playing = false; }
    void resume() override { playing = true; }
};

media::AudioPCMBuffer voiceTone(double seconds) {
    media::AudioPCMBuffer buffer;
    for (std::size_t i = 0; i < std::size_t(seconds * 16000); ++i)
        buffer.samples.push_back(std::int16_t(9000 * std::sin(double(i) / 5)));
    return buffer;
}

class VoiceMessagesRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        media::MediaAccess::setPresetAnswer(true);
        media::MediaAccess::request(media::MediaAccessKind::microphone, [](media::MediaAccessStatus) {});
        AudioIO::setMicrophoneSource(media::Microphone::Silence{});
        recorder_->delegate = log_;
    }
    void TearDown() override {
        AudioIO::setMicrophoneSource(std::nullopt);
        media::MediaAccess::setPresetAnswer(std::nullopt);
        media::MediaAccess::reset();
    }
    void settle() {
        clock_->advance(0);
        cache_.whenIdle([] {});
        clock_->advance(0);
    }
    std::size_t filesInCache() {
        std::size_t n = 0;
        for (auto& entry : fs::directory_iterator(cache_.directory())) n += entry.is_regular_file();
        return n;
    }

    platform::ManualClockScope clock_;
    platform::TemporaryHome home_;
    VoiceMessagesCache cache_{home_.path() / "voice_messages"};
    AudioStreamSynchronizer synchronizer_;
    std::shared_ptr<RecorderLog> log_ = std::make_shared<RecorderLog>();
    std::shared_ptr<VoiceMessagesRecorder> recorder_ = VoiceMessagesRecorder::make(synchronizer_, cache_);
};

TEST_F(VoiceMessagesRecorderTest, AFileFedRecordingIsWrittenAsThreeSecondsOfWav) {
    auto input = home_.path() / "input.wav";
    media::AudioFile::writeWAV(input, {voiceTone(5)});
    AudioIO::setMicrophoneSource(media::Microphone::File{input});
    auto music = std::make_shared<FakeStream>();
    synchronizer_.activate(music);

    recorder_->start();
    EXPECT_EQ(log_->started, 1);
    EXPECT_FALSE(music->playing) << "paused while recording";
    clock_->advance(3);
    recorder_->stop(Reason::released);
    EXPECT_TRUE(music->playing);
    settle();

    ASSERT_EQ(log_->finished.size(), 1u);
    const auto& [message, reason] = log_->finished[0];
    EXPECT_EQ(reason, Reason::released);
    EXPECT_NEAR(message.duration, 3.0, 1e-9);
    EXPECT_EQ(log_->durations.size(), 15u);
    auto written = media::AudioFile::readAsMono16k(message.url.filePath());
    EXPECT_EQ(written.frameLength(), 48000u);
    EXPECT_GT(std::abs(int(written.samples[100])), 0) << "what the file held, not silence";
    EXPECT_EQ(message.url.filePath().parent_path(), cache_.directory());
}

TEST_F(VoiceMessagesRecorderTest, TheLimitStopsAtTheHundredAndFirstBuffer) {
    recorder_->start();
    clock_->advance(25);
    recorder_->stop(Reason::released);  // the finger still down after the limit: no second outcome
    settle();
    ASSERT_EQ(log_->finished.size(), 1u);
    EXPECT_EQ(log_->finished[0].second, Reason::limitReached);
    EXPECT_NEAR(log_->finished[0].first.duration, 20.2, 1e-9);
    EXPECT_EQ(log_->durations.size(), 101u);
    EXPECT_FALSE(recorder_->isRecording());
}

TEST_F(VoiceMessagesRecorderTest, ACancelledRecordingIsStillWrittenForItsDelegateToDelete) {
    recorder_->start();
    clock_->advance(1);
    recorder_->stop(Reason::cancelled);
    settle();
    ASSERT_EQ(log_->finished.size(), 1u);
    EXPECT_EQ(log_->finished[0].second, Reason::cancelled);
    EXPECT_TRUE(fs::exists(log_->finished[0].first.url.filePath()));
    cache_.cleanupMessage(log_->finished[0].first.url);
    settle();
    EXPECT_EQ(filesInCache(), 0u);
}

TEST_F(VoiceMessagesRecorderTest, ALetGoBeforeTheSessionReportsAnEmptyRecording) {
    recorder_->start();
    recorder_->stop(Reason::released);
    settle();
    clock_->advance(1);
    EXPECT_TRUE(log_->finished.empty());
    ASSERT_EQ(log_->failures.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(log_->failures[0]), VoiceMessagesCacheEmptyBuffers);
    EXPECT_TRUE(log_->durations.empty()) << "the late session was given back, never recorded";
}

TEST_F(VoiceMessagesRecorderTest, WithoutMicrophoneLeaveTheStopFailsAndNothingIsWritten) {
    media::MediaAccess::reset();
    media::MediaAccess::setPresetAnswer(false);
    media::MediaAccess::request(media::MediaAccessKind::microphone, [](media::MediaAccessStatus) {});
    recorder_->start();
    clock_->advance(2);
    recorder_->stop(Reason::released);
    settle();
    EXPECT_EQ(log_->failures.size(), 1u);
    EXPECT_EQ(filesInCache(), 0u);
}

// Two recordings stopped within one second of the clock: the second must not replace the first,
// whose upload may still be under way.
TEST_F(VoiceMessagesRecorderTest, TwoRecordingsInOneSecondKeepTwoFiles) {
    for (int i = 0; i < 2; ++i) {
        recorder_->start();
        clock_->advance(0.4);
        recorder_->stop(Reason::released);
    }
    settle();
    ASSERT_EQ(log_->finished.size(), 2u);
    const auto first = log_->finished[0].first.url.filePath();
    const auto second = log_->finished[1].first.url.filePath();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(second.filename().string().substr(0, first.stem().string().size()), first.stem().string());
    EXPECT_EQ(filesInCache(), 2u);
}

TEST_F(VoiceMessagesRecorderTest, StartUpKeepsTheTenNewestFiles) {
    auto folder = home_.path() / "old_messages";
    fs::create_directories(folder);
    auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 12; ++i) {
        auto file = folder / ("m" + std::to_string(i) + ".wav");
        std::ofstream(file) << "x";
        fs::last_write_time(file, now - std::chrono::hours(i));
    }
    { VoiceMessagesCache cache(folder); }
    EXPECT_FALSE(fs::exists(folder / "m10.wav"));
    EXPECT_FALSE(fs::exists(folder / "m11.wav"));
    EXPECT_TRUE(fs::exists(folder / "m9.wav"));
    EXPECT_TRUE(fs::exists(folder / "m0.wav"));
}

}  // namespace
}  // namespace mirevan
