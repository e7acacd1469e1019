#include <Mirevan/Services/BackgroundMusic/DefaultRoomMusicPlaylistSource.h>
#include <Mirevan/Tests/RestApiFixture.h>
#include <Networking/ResponseValidator.h>

using namespace mirevan;

namespace {

class RoomMusicPlaylistSourceTests : public RestApiFixture {
protected:
    DefaultRoomMusicPlaylistSource source{apiClient};
};

TEST_F(RoomMusicPlaylistSourceTests, theTrackRecordsComeInTheServersOrder) {
    const auto records = run(source.trackRecords()).result();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "t-1");
    EXPECT_EQ(records[0].name, "Morning");
    EXPECT_EQ(records[0].url.absoluteString(), "https://media.example.org/music/morning.mp3");
    EXPECT_TRUE(records[0].enabled);
    EXPECT_EQ(records[1].order, 1);
    EXPECT_EQ(sends("GET", "media/music"), 1u);

    backendArea().setMusicTracks({});
    EXPECT_TRUE(run(source.trackRecords()).result().empty());
}

TEST_F(RoomMusicPlaylistSourceTests, twoServerErrorsAreRetriedAfterOneAndTwoSeconds) {
    backendArea().failNextRequests("GET", "media/music", 503, 2);
    auto task = source.trackRecords().start(platform::DispatchQueue::main());
    expectSendsAfterWaits("GET", "media/music", {1, 2});
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_EQ(task.result().size(), 2u);
    EXPECT_EQ(sends("GET", "media/music"), 3u);
}

TEST_F(RoomMusicPlaylistSourceTests, aClientErrorEndsItAtOnceAndSoDoesACancelledWait) {
    backendArea().failNextRequests("GET", "media/music", 404, 1);
    EXPECT_ANY_THROW(run(source.trackRecords()).result());
    EXPECT_EQ(sends("GET", "media/music"), 1u);

    backendArea().failNextRequests("GET", "media/music", 503, 5);
    auto task = source.trackRecords().start(platform::DispatchQueue::main());
    awaitSends("GET", "media/music", 2);
    clock->advance(1);
    awaitSends("GET", "media/music", 3);
    clock->advance(2);
    awaitSends("GET", "media/music", 4);
    clock->advance(1);
    task.cancel();  // during the wait before the fourth send
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_THROW(task.result(), platform::CancellationError);
    clock->advance(10);
    EXPECT_EQ(sends("GET", "media/music"), 4u);
}

}  // namespace
