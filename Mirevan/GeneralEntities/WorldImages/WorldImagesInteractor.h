#pragma once

#include <Mirevan/GeneralEntities/WorldImages/WorldImagesCreator.h>

#include <Runtime/Actor.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

class ApiClientProtocol;
class PersonalDefaultsStorage;

// Keeps the backend supplied with photos of the bot's current look: 14 selfies and 10 hot photos,
// uploaded one by one and recorded per look in the personal defaults ("botPhotosState"), so work
// resumes across launches and starts over when the look changes.
class WorldImagesInteractor final : public platform::Actor,
                                    public std::enable_shared_from_this<WorldImagesInteractor> {
public:
    // The bot's look now; none without a bot or avatar.
    using LookProvider = std::function<std::optional<BotImagesState::Meta>()>;

    WorldImagesInteractor(std::shared_ptr<ApiClientProtocol> apiClient,
                          std::shared_ptr<WorldImagesCreator> worldImagesCreator,
                          std::shared_ptr<PersonalDefaultsStorage> personalStorage, LookProvider currentMeta);

    // Decides at once whether a run is needed; the run itself goes on in the background.
    platform::Task<void> createPhotosIfNeeded();

    // Retries of an upload: as many as it takes, 180 s apart.
    static constexpr double kUploadRetryDelay = 180;

private:
    platform::Task<void> run(std::vector<std::string> selfiePoses, std::vector<std::string> hotPoses,
                             BotImagesState::Meta look);
    platform::Task<void> submitPhotos(WorldImagesCreator::Results results, AvatarPhotoType requested,
                                      BotImagesState::Meta look);
    std::optional<BotImagesState> record() const;

    std::shared_ptr<ApiClientProtocol> apiClient_;
    std::shared_ptr<WorldImagesCreator> worldImagesCreator_;
    std::shared_ptr<PersonalDefaultsStorage> personalStorage_;
    LookProvider currentMeta_;
    std::optional<platform::Task<void>> photosUploadTask_;
};

}  // namespace mirevan
