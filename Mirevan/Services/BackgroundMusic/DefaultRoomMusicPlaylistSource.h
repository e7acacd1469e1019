#pragma once

#include <Mirevan/Services/BackgroundMusic/MediaApi.h>
#include <Runtime/Task.h>
#include <memory>
#include <vector>

namespace mirevan {

class ApiClientProtocol;

// Where the room's background music gets its tracks: the media API's list of music tracks.
class DefaultRoomMusicPlaylistSource {
public:
    explicit DefaultRoomMusicPlaylistSource(std::shared_ptr<ApiClientProtocol> apiClient);

    // The track records in the server's order. Runs off the caller's executor; 5xx answers and lost
    // connections are retried up to 10 times after 1, 2, 3, 5, 8 ... seconds, any other error and
    // cancellation end it at once.
    platform::Task<std::vector<MediaApi::MusicTrackDTO>> trackRecords() const;

private:
    std::shared_ptr<ApiClientProtocol> apiClient_;
};

}  // namespace mirevan
