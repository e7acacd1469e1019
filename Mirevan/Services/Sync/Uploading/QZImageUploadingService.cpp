#include "Mirevan/Services/Sync/Uploading/QZImageUploadingService.h"

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>
#include <Mirevan/Services/Sync/QZMessageStatus.h>
#include "Mirevan/Services/Sync/Uploading/QZPhotoAssetSource.h"

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

namespace mirevan {

namespace db = platform::db;

namespace {

enum BatchStage : std::int64_t { batchWaiting = 0, batchUploading = 1, batchFinished = 2, batchFailed = 3 };
enum ImageStage : std::int64_t {
    imageWaiting = 0,
    imageUploading = 1,
    imageSkipped = 2,
    imageUploaded = 3,
    imageFailed = 4
};
using namespace message_status;

}  // namespace

QZImageUploadingService::QZImageUploadingService(std::shared_ptr<QZHTTPClient> httpClient,
                                                 std::shared_ptr<QZPhotoAssetSource> photos)
    : httpClient_(std::move(httpClient)), photos_(std::move(photos)) {}

QZImageUploadingService::~QZImageUploadingService() {
    if (observation_) observation_->dispose();
}

void QZImageUploadingService::setup() {
    if (scheduler_) return;
    scheduler_ = std::make_shared<QZPrivateThreadScheduler>("service.image_uploading");
    observation_ =
        qz_changesSignalOnScheduler(scheduler_)
            .startWithValues(platform::guard(
                weak_from_this(), [](QZImageUploadingService& self, platform::Void) { self.scan(); }));
}

void QZImageUploadingService::scan() {
    auto database = db::DatabaseInstance::defaultInstance();
    for (const auto& batch : database->objects<QZImagesUploadingBatchEntity>()
                                 .where("uploadingStage = %@", batchWaiting)
                                 .toVector()) {
        database->beginWrite();
        startUploadingWithDescriptor(*database, batch);
        database->commitWrite();
    }
}

void QZImageUploadingService::startUploadingWithDescriptor(
    db::DatabaseInstance& database, const std::shared_ptr<QZImagesUploadingBatchEntity>& batch) {
    batch->uploadingStage = batchUploading;
    database.add(batch, db::UpdatePolicy::update);
    for (const auto& image : batch->images) {
        if (!image || image->uploadingStage > imageUploading) continue;
        // Still uploading in this process: it goes on and ends the batch itself.
        if (running_.count(image->localIdentifier)) continue;
        startUploadingImage(database, image, QZUploadAttempt::initialBackoffSeconds,
                            QZUploadAttempt::retryAttempts);
    }
    // A batch none of whose images could start ends here.
    finalizeFinishedBatches(database);
}

void QZImageUploadingService::startUploadingImage(db::DatabaseInstance& database,
                                                  const std::shared_ptr<QZImageUploadDescriptorEntity>& image,
                                                  std::int64_t backoffIntervalSeconds,
                                                  std::int64_t retryAttempts) {
    const std::string identifier = image->localIdentifier;
    if (identifier.empty() || !photos_->hasAsset(identifier)) {
        image->uploadingStage = imageSkipped;
        database.add(image, db::UpdatePolicy::update);
        running_.erase(identifier);
        return;
    }
    image->uploadingStage = imageUploading;
    database.add(image, db::UpdatePolicy::update);
    running_.insert(identifier);

    auto jpeg = photos_->jpegOfAsset(identifier, kCompressionQuality);
    QZUploadAttempt::run(
        [client = httpClient_, jpeg] { return client->uploadImageFromSignal(jpeg); }, scheduler_,
        platform::guard(weak_from_this(), [identifier, backoffIntervalSeconds, retryAttempts](
                                              QZImageUploadingService& service, QZUploadOutcome outcome) {
            service.imageUploadEnded(identifier, outcome, backoffIntervalSeconds, retryAttempts);
        }));
}

void QZImageUploadingService::imageUploadEnded(const std::string& localIdentifier,
                                               const QZUploadOutcome& outcome,
                                               std::int64_t backoffIntervalSeconds,
                                               std::int64_t retryAttempts) {
    if (!outcome.succeeded() && shouldRetryForError(outcome.error) && retryAttempts >= 1) {
        QZUploadAttempt::after(
            static_cast<double>(backoffIntervalSeconds), scheduler_,
            platform::guard(weak_from_this(), [localIdentifier, backoffIntervalSeconds,
                                               retryAttempts](QZImageUploadingService& service) {
                service.retryImage(localIdentifier, backoffIntervalSeconds * 2, retryAttempts - 1);
            }));
        return;
    }
    running_.erase(localIdentifier);
    auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto image = database->object<QZImageUploadDescriptorEntity>(localIdentifier);
    if (!image || image->uploadingStage != imageUploading) return;
    database->beginWrite();
    if (outcome.succeeded()) {
        image->uploadedURL = *outcome.link;
        image->uploadingStage = imageUploaded;
    } else {
        image->uploadingStage = imageFailed;
    }
    database->add(image, db::UpdatePolicy::update);
    finalizeFinishedBatches(*database);
    database->commitWrite();
}

void QZImageUploadingService::retryImage(const std::string& localIdentifier,
                                         std::int64_t backoffIntervalSeconds, std::int64_t retryAttempts) {
    auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto image = database->object<QZImageUploadDescriptorEntity>(localIdentifier);
    if (!image || image->uploadingStage != imageUploading) {
        running_.erase(localIdentifier);
        return;
    }
    database->beginWrite();
    startUploadingImage(*database, image, backoffIntervalSeconds, retryAttempts);
    finalizeFinishedBatches(*database);  // the asset may have gone meanwhile
    database->commitWrite();
}

void QZImageUploadingService::finalizeFinishedBatches(db::DatabaseInstance& database) {
    for (const auto& batch : database.objects<QZImagesUploadingBatchEntity>()
                                 .where("uploadingStage = %@", batchUploading)
                                 .toVector())
        if (batch->isUploadingFinished()) finalizeBatch(database, batch);
}

void QZImageUploadingService::finalizeBatch(db::DatabaseInstance& database,
                                            const std::shared_ptr<QZImagesUploadingBatchEntity>& batch) {
    std::vector<std::string> links;
    for (const auto& image : batch->images)
        if (image && image->uploadingStage == imageUploaded && image->uploadedURL &&
            !image->uploadedURL->empty())
            links.push_back(*image->uploadedURL);
    const bool failed = batch->isUploadingFailed() || links.empty();
    batch->uploadingStage = failed ? batchFailed : batchFinished;
    database.add(batch, db::UpdatePolicy::update);

    const auto message = batch->message();
    if (!message || message->status != kAwaitingUpload) return;
    if (failed) {
        message->status = kUploadFailed;
    } else {
        message->status = kPending;
        auto content = message->content.get();
        if (!content) content = std::make_shared<QZMessageContentEntity>();
        content->images.clear();
        for (auto& link : links) content->images.append(QZStringEntity::withValue(std::move(link)));
        message->content = content;
    }
    database.add(message, db::UpdatePolicy::update);
}

}  // namespace mirevan
