#include <Mirevan/GeneralEntities/WorldImages/WorldImagesInteractor.h>

#include <Mirevan/Model/DTO/PersonalBotAPI.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Logger/Logger.h>
#include <Networking/ApiClientProtocol.h>
#include <Networking/NetworkRetryConditions.h>
#include <Utilities/RetryBackoffStrategy.h>

#include <algorithm>
#include <limits>
#include <random>

namespace mirevan {

namespace {

std::optional<BotImagesState>& storedRecordNone() {
    static std::optional<BotImagesState> none;
    return none;
}

PersonalDefaultsStorage::KeyWrapper<std::optional<BotImagesState>>& botPhotosState(
    PersonalDefaultsStorage& storage) {
    return storage.entry<std::optional<BotImagesState>>(PersonalDefaultsStorage::Keys::botPhotosState,
                                                        storedRecordNone());
}

std::vector<std::string> allPoses(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(std::to_string(i));
    return ids;
}

std::vector<std::string> missing(const std::vector<std::string>& all, const std::set<std::string>& done) {
    std::vector<std::string> left;
    for (const auto& id : all)
        if (!done.contains(id)) left.push_back(id);
    return left;
}

}  // namespace

std::string AvatarPhotoType::text() const {
    if (kind == Kind::selfie) return "selfie(" + poseId + ")";
    std::string outfits;
    for (const auto& id : outfitIds) outfits += (outfits.empty() ? "" : ", ") + id;
    return "hot(" + poseId + ", outfits: " + outfits + ")";
}

WorldImagesInteractor::WorldImagesInteractor(std::shared_ptr<ApiClientProtocol> apiClient,
                                             std::shared_ptr<WorldImagesCreator> worldImagesCreator,
                                             std::shared_ptr<PersonalDefaultsStorage> personalStorage,
                                             LookProvider currentMeta)
    : apiClient_(std::move(apiClient)),
      worldImagesCreator_(std::move(worldImagesCreator)),
      personalStorage_(std::move(personalStorage)),
      currentMeta_(std::move(currentMeta)) {}

std::optional<BotImagesState> WorldImagesInteractor::record() const {
    return botPhotosState(*personalStorage_).value();
}

platform::Task<void> WorldImagesInteractor::createPhotosIfNeeded() {
    co_await isolated();
    // A finished run that was never cancelled still counts: one run per look per interactor.
    const bool running = photosUploadTask_ && !photosUploadTask_->isCancelled();
    const auto look = currentMeta_ ? currentMeta_() : std::nullopt;
    if (!look) co_return;
    if (running) {
        const auto stored = record();
        if (stored && stored->meta == *look) co_return;
    }
    const auto allSelfies = allPoses(AvatarPhotoType::kSelfiePoseCount);
    const auto allHot = allPoses(AvatarPhotoType::kHotPoseCount);
    std::vector<std::string> selfies = allSelfies, hot = allHot;
    if (const auto stored = record(); stored && stored->meta == *look) {
        selfies = missing(allSelfies, stored->uploadedSelfies);
        hot = missing(allHot, stored->uploadedHotPhotos);
    } else {
        botPhotosState(*personalStorage_).set(BotImagesState{*look, {}, {}});
    }
    if (photosUploadTask_) photosUploadTask_->cancel();
    photosUploadTask_ = run(std::move(selfies), std::move(hot), *look).start();
}

platform::Task<void> WorldImagesInteractor::run(std::vector<std::string> selfiePoses,
                                                std::vector<std::string> hotPoses,
                                                BotImagesState::Meta look) {
    co_await isolated();
    // The run holds the interactor until it ends.
    const auto self = shared_from_this();
    std::random_device random;
    std::mt19937 shuffler(random());
    std::shuffle(selfiePoses.begin(), selfiePoses.end(), shuffler);
    std::shuffle(hotPoses.begin(), hotPoses.end(), shuffler);
    std::vector<AvatarPhotoType> order;
    for (std::size_t i = 0; i < std::max(selfiePoses.size(), hotPoses.size()); ++i) {
        if (i < selfiePoses.size()) order.push_back({AvatarPhotoType::Kind::selfie, selfiePoses[i], {}});
        if (i < hotPoses.size())
            order.push_back({AvatarPhotoType::Kind::hot, hotPoses[i], look.activeVariations});
    }
    const WorldImagesCreator::Handler handler = [self, look](WorldImagesCreator::Results results,
                                                             AvatarPhotoType requested) {
        return self->submitPhotos(std::move(results), std::move(requested), look);
    };
    for (const auto& type : order) {
        if (platform::isCancelled()) co_return;
        std::string failure;
        try {
            auto photo = worldImagesCreator_->createAvatarPhotos({type}, handler);
            co_await std::move(photo);
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        co_await isolated();
        if (!failure.empty())
            LogError("Failed to submit avatar image for photo type: " + type.text() + ". Error: " + failure);
    }
}

platform::Task<void> WorldImagesInteractor::submitPhotos(WorldImagesCreator::Results results,
                                                         AvatarPhotoType requested,
                                                         BotImagesState::Meta look) {
    for (auto& [type, result] : results) {
        const bool matches =
            type.kind == requested.kind && type.poseId == requested.poseId &&
            (type.kind == AvatarPhotoType::Kind::selfie || type.outfitIds == requested.outfitIds);
        const auto* file = std::get_if<platform::URL>(&result);
        if (!matches || !file) continue;
        platform::checkCancellation();
        PersonalBotAPI::Images::BotInfo info{{look.activeVariations.begin(), look.activeVariations.end()},
                                             look.avatarId,
                                             double(look.age),
                                             type.poseId,
                                             look.bodyCustomizations};
        const RetryTask::Strategy strategy{std::numeric_limits<std::int64_t>::max(),
                                           std::make_shared<ConstantBackoff>(kUploadRetryDelay)};
        if (type.kind == AvatarPhotoType::Kind::selfie) {
            auto upload =
                apiClient_->send(PersonalBotAPI::Images::UploadAvatarPosePhoto(*file, std::move(info)),
                                 strategy, networkDefaultRetryCondition());
            (void)co_await std::move(upload);
        } else {
            auto upload =
                apiClient_->send(PersonalBotAPI::Images::UploadAvatarRomanticPhoto(*file, std::move(info)),
                                 strategy, networkDefaultRetryCondition());
            (void)co_await std::move(upload);
        }
        co_await isolated();
        // An older look's upload that lands after the look changed must not mark the new look's record.
        auto& state = botPhotosState(*personalStorage_);
        auto stored = state.value();
        if (!stored || stored->meta != look) continue;
        (type.kind == AvatarPhotoType::Kind::selfie ? stored->uploadedSelfies : stored->uploadedHotPhotos)
            .insert(type.poseId);
        state.set(std::move(stored));
    }
}

}  // namespace mirevan
