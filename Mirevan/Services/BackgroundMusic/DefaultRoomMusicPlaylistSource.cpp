#include <Mirevan/Services/BackgroundMusic/DefaultRoomMusicPlaylistSource.h>
#include <Networking/ApiClientProtocol.h>
#include <Networking/NetworkRetryConditions.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

DefaultRoomMusicPlaylistSource::DefaultRoomMusicPlaylistSource(std::shared_ptr<ApiClientProtocol> apiClient)
    : apiClient_(std::move(apiClient)) {}

platform::Task<std::vector<MediaApi::MusicTrackDTO>> DefaultRoomMusicPlaylistSource::trackRecords() const {
    auto apiClient = apiClient_;
    co_await platform::switchTo(platform::DispatchQueue::global());
    co_return co_await apiClient->send(MediaApi::Music{}, RetryTask::Strategy::defaultStrategy(),
                                       networkDefaultRetryCondition());
}

}  // namespace mirevan
