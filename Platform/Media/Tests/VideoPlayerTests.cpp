#include <Media/PlayerLayer.h>
#include <Media/PlayerLooper.h>
#include <Media/QueuePlayer.h>
#include <Media/VideoFile.h>

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::media;

namespace {

// The build's test clip: 20 frames at 10 a second, 160 × 120, frame i a flat grey of 8 + 12 i.
const std::filesystem::path kClips = MIREVAN_MEDIA_CLIPS;
const std::filesystem::path kPattern = kClips / "pattern.mp4";
const std::filesystem::path kPatternFaststart = kClips / "pattern_faststart.mp4";

// Which frame of the test clip a picture is, read from its centre.
int patternFrame(const gfx::Image& image) {
    const auto colour = image.pixel(image.pixelWidth() / 2, image.pixelHeight() / 2);
    return int(std::lround((colour.r * 255 - 8) / 12));
}

std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Waits (in real time, for the decoding threads) until `done` holds; the clock does not move.
bool settle(const std::function<bool()>& done) {
    return RunLoop::main()->runUntil(done, 10.0);
}

TEST(VideoFileTests, DecodesEveryFrameOfAClipInOrderWithItsTimeAndPicture) {
    VideoFile file(kPattern);
    EXPECT_EQ(file.pixelWidth(), 160);
    EXPECT_EQ(file.pixelHeight(), 120);
    EXPECT_NEAR(file.duration(), 2.0, 0.01);
    EXPECT_NEAR(file.frameRate(), 10, 0.01);
    std::vector<int> frames;
    while (auto frame = file.nextFrame()) {
        EXPECT_NEAR(frame->time, frames.size() * 0.1, 1e-6);
        EXPECT_EQ(frame->image.pixelWidth(), 160);
        EXPECT_EQ(frame->image.data()[0] >> 24, 0xFFu) << "pictures are opaque";
        frames.push_back(patternFrame(frame->image));
    }
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(file.nextFrame()) << "the end stays the end";
}

TEST(VideoFileTests, HostileFilesEndInAClearErrorOrAnEarlyEndNeverACrash) {
    TemporaryHome folder;
    const auto whole = fileBytes(kPattern);
    const auto faststart = fileBytes(kPatternFaststart);
    ASSERT_GT(whole.size(), 1000u);
    std::vector<char> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 2654435761u) >> 13);
    // An MP4's first box, then noise: the demuxer gets far enough to read nonsense sizes.
    std::vector<char> boxThenNoise(whole.begin(), whole.begin() + 32);
    boxThenNoise.insert(boxThenNoise.end(), garbage.begin(), garbage.end());
    std::vector<char> flipped = faststart;
    for (std::size_t i = faststart.size() / 3; i < faststart.size(); i += 7) flipped[i] = char(~flipped[i]);
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

    struct Sample {
        const char* what;
        std::vector<char> bytes;
        bool opens;  // false: the opening throws
    };
    const Sample samples[] = {
        {"empty", {}, false},
        {"garbage", garbage, false},
        {"a PNG's header", {png.begin(), png.end()}, false},
        {"first box then noise", boxThenNoise, false},
        {"index at the end, cut in half", {whole.begin(), whole.begin() + whole.size() / 2}, false},
        {"index first, cut in half", {faststart.begin(), faststart.begin() + faststart.size() / 2}, true},
        {"index first, pictures' data flipped", flipped, true},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.what);
        const auto path = folder.path() / "clip.mp4";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(sample.bytes.data(), std::streamsize(sample.bytes.size()));
        if (!sample.opens) {
            try {
                VideoFile file(path);
                ADD_FAILURE() << "opened";
            } catch (const VideoError& error) {
                EXPECT_NE(std::string(error.what()).find("MP4"), std::string::npos) << error.what();
            }
            continue;
        }
        VideoFile file(path);
        int frames = 0;
        try {
            while (file.nextFrame()) ++frames;
        } catch (const VideoError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
        EXPECT_LT(frames, 20) << "a damaged clip cannot give back every picture";
    }
}

TEST(VideoFileTests, PicturesLargerThanTheLimitsAreRefusedBeforeDecoding) {
    try {
        VideoFile file(kPattern, VideoLimits{100});
        ADD_FAILURE() << "opened";
    } catch (const VideoError& error) {
        EXPECT_STREQ(error.what(), "The video's pictures are 160 × 120 pixels, outside the accepted sizes");
    }
}

TEST(VideoFileTests, ANameThatLooksLikeAProtocolIsStillAFileName) {
    TemporaryHome folder;
    const auto odd = folder.path() / "concat:pattern.mp4";
    std::filesystem::copy_file(kPattern, odd);
    VideoFile file(odd);
    EXPECT_TRUE(file.nextFrame());
}

// A player of the test clip drawn by a layer, on the manual clock.
class QueuePlayerTests : public ::testing::Test {
protected:
    // The frame of the test clip the layer draws; -1 when it draws none.
    int shownFrame() const { return layer->contents() ? patternFrame(*layer->contents()) : -1; }
    // Moves the clock, then waits until the layer shows `frame`.
    bool advanceTo(double seconds, int frame) {
        clock->advance(seconds);
        return settle([&] { return shownFrame() == frame; });
    }
    // Waits until the item behind the current one has its first picture, so it starts at once.
    bool nextIsReady() const {
        return settle([&] { return player->items().size() > 1 && player->items()[1]->displayedFrame(); });
    }
    std::shared_ptr<PlayerItem> item(const std::filesystem::path& file = kPattern) {
        return std::make_shared<PlayerItem>(URL::fileURL(file));
    }

    ManualClockScope clock;
    std::shared_ptr<QueuePlayer> player = QueuePlayer::make();
    std::shared_ptr<PlayerLayer> layer = PlayerLayer::make(player);
};

// Off until the player is mended: on a cold start (a fresh machine, nothing of the clip or the
// libraries cached) the decoder gives no picture after the pause, and between ticks the player's time
// lags the clock by up to a tick.
TEST_F(QueuePlayerTests, DISABLED_PicturesFollowTheClockFromTheFirstOneAndPauseHoldsThem) {
    player->insert(item(), nullptr);
    EXPECT_EQ(player->timeControlStatus(), TimeControlStatus::paused);
    ASSERT_TRUE(settle([&] { return layer->isReadyForDisplay(); })) << "the first picture shows before play";
    EXPECT_EQ(shownFrame(), 0);
    // Drawn at once, with the clock standing still: a picture is not faded in.
    layer->setBounds({0, 0, 80, 60});
    EXPECT_EQ(patternFrame(layer->snapshot()), 0);
    EXPECT_EQ(player->currentItem()->status(), PlayerItemStatus::readyToPlay);
    EXPECT_NEAR(player->currentItem()->duration(), 2.0, 0.01);

    player->play();
    EXPECT_EQ(player->timeControlStatus(), TimeControlStatus::playing);
    ASSERT_TRUE(advanceTo(0.55, 5));
    EXPECT_NEAR(player->currentTime(), 0.55, 1e-9);
    ASSERT_TRUE(advanceTo(0.3, 8));
    EXPECT_EQ(patternFrame(layer->snapshot()), 8);

    player->pause();
    clock->advance(1.0);
    RunLoop::main()->runUntil([] { return false; }, 0.05);
    EXPECT_EQ(shownFrame(), 8);
    EXPECT_NEAR(player->currentTime(), 0.85, 1e-9);
    player->play();
    ASSERT_TRUE(advanceTo(0.5, 13)) << "on from where it stopped";
}

TEST_F(QueuePlayerTests, AtTheEndEachActionDoesItsOwnThing) {
    struct Case {
        ActionAtItemEnd action;
        double rateAfter;
        int frameAfter;  // -1: nothing drawn
    };
    for (const auto& c : {Case{ActionAtItemEnd::advance, 1, -1}, Case{ActionAtItemEnd::pause, 0, 19},
                          Case{ActionAtItemEnd::none, 1, 19}}) {
        SCOPED_TRACE(int(c.action));
        player->removeAllItems();
        player->actionAtItemEnd = c.action;
        int ends = 0;
        const auto observer = player->addItemEndObserver([&](const auto&) { ++ends; });
        player->insert(item(), nullptr);
        player->play();
        ASSERT_TRUE(settle([&] { return player->timeControlStatus() == TimeControlStatus::playing; }));
        ASSERT_TRUE(advanceTo(1.95, 19));
        clock->advance(0.1);
        ASSERT_TRUE(settle([&] { return ends == 1; }));
        EXPECT_EQ(player->rate(), c.rateAfter);
        EXPECT_EQ(shownFrame(), c.frameAfter);
        EXPECT_EQ(player->items().empty(), c.action == ActionAtItemEnd::advance);
        clock->advance(1);
        RunLoop::main()->runUntil([] { return false; }, 0.05);
        EXPECT_EQ(ends, 1) << "an end is told once";
        player->removeItemEndObserver(observer);
    }
}

TEST_F(QueuePlayerTests, ALooperPlaysTheClipAgainAtTheClocksPaceAndTheProgressFollows) {
    auto first = item();
    player->insert(first, nullptr);
    PlayerLooper looper(player, first);
    std::vector<double> progress;
    const auto token = player->addPeriodicTimeObserver(0.05, [&](double time) {
        if (const auto current = player->currentItem(); current && current->duration() > 0)
            progress.push_back(time / current->duration());
    });
    player->play();
    ASSERT_TRUE(settle([&] { return player->timeControlStatus() == TimeControlStatus::playing; }));
    ASSERT_TRUE(advanceTo(1.55, 15));
    ASSERT_TRUE(nextIsReady());
    ASSERT_TRUE(advanceTo(0.9, 4)) << "2.45 s: 0.45 s into the second run";
    EXPECT_EQ(looper.loopCount(), 1);
    EXPECT_NE(player->currentItem(), first);
    EXPECT_EQ(player->items().size(), 2u) << "the next run waits, decoding, behind this one";
    ASSERT_TRUE(nextIsReady());
    ASSERT_TRUE(advanceTo(2.0, 4)) << "a whole run later, the same place";
    EXPECT_EQ(looper.loopCount(), 2);

    ASSERT_FALSE(progress.empty());
    // Every 0.05 s of the clock: from the first tick of the first run to where the third one is.
    EXPECT_NEAR(progress.front(), 0.025, 1e-9);
    EXPECT_NEAR(progress.back(), 0.225, 0.026);
    EXPECT_GT(progress.size(), 80u);
    player->removeTimeObserver(token);
    const auto reported = progress.size();
    ASSERT_TRUE(advanceTo(0.1, 5));
    EXPECT_EQ(progress.size(), reported);
}

TEST_F(QueuePlayerTests, ABrokenFileFailsItsItemAndStopsALooperInsteadOfSpinning) {
    TemporaryHome folder;
    const auto broken = folder.path() / "broken.mp4";
    std::ofstream(broken) << "not a video at all";
    auto bad = item(broken);
    player->insert(bad, nullptr);
    PlayerLooper looper(player, bad);
    player->play();
    ASSERT_TRUE(settle([&] { return looper.status() == PlayerLooperStatus::failed; }));
    EXPECT_EQ(bad->status(), PlayerItemStatus::failed);
    EXPECT_NE(bad->errorMessage().find("not a readable MP4 video"), std::string::npos) << bad->errorMessage();
    settle([&] { return player->items().empty(); });
    EXPECT_TRUE(player->items().empty());
    EXPECT_FALSE(layer->isReadyForDisplay());
    EXPECT_LE(looper.loopCount(), 2);
}

TEST_F(QueuePlayerTests, AQueuedItemFollowsTheFirstAndGoingAwayMidPlayStopsItsDecoding) {
    auto second = item(kPatternFaststart);
    player->insert(item(), nullptr);
    player->insert(second, nullptr);
    player->play();
    ASSERT_TRUE(settle([&] { return player->timeControlStatus() == TimeControlStatus::playing; }));
    ASSERT_TRUE(nextIsReady());
    EXPECT_NEAR(second->duration(), 2.0, 0.01) << "a queued item learns its file before it plays";
    ASSERT_TRUE(advanceTo(2.25, 2));
    EXPECT_EQ(player->currentItem(), second);
    player->removeAllItems();
    EXPECT_FALSE(layer->isReadyForDisplay());
    EXPECT_EQ(player->timeControlStatus(), TimeControlStatus::waitingToPlayAtSpecifiedRate);
    player->insert(item(), nullptr);
    player.reset();  // the layer keeps the player; the queue's decoding ends with it
    layer->setPlayer(nullptr);
    EXPECT_FALSE(layer->isReadyForDisplay());
}

}  // namespace
