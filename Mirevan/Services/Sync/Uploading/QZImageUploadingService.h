#pragma once

#include "Mirevan/Services/Sync/Uploading/QZUploadAttempt.h"

#include <Reactive/Disposable.h>

#include <memory>
#include <set>
#include <string>

namespace platform::db {
class DatabaseInstance;
}

namespace mirevan {

class QZHTTPClient;
class QZImageUploadDescriptorEntity;
class QZImagesUploadingBatchEntity;
class QZPhotoAssetSource;
class QZPrivateThreadScheduler;

// Uploads the pictures of stored photo messages. Each batch waiting to start (stage 0) has its
// images uploaded at once, all together; answers 500 and 504 are retried with a doubling back-off.
// When every image has ended, the message gets the uploaded links and status `pending` (the postman
// sends it), or `uploadFailed` when an image failed or none was uploaded.
//
// Batch stages: 0 waiting, 1 uploading, 2 finished, 3 failed. Image stages: 0 waiting, 1 uploading,
// 2 skipped (asset gone), 3 uploaded, 4 failed. All store work runs on the private thread
// "thread.service.image_uploading".
//
// A batch the store returns to stage 0 while its images are still uploading (a socket drop) lets
// those uploads go on rather than start them twice; after a restart they are uploaded once more.
// Only a message still awaiting its upload is ever changed, so a sent message is never reset.
class QZImageUploadingService : public std::enable_shared_from_this<QZImageUploadingService> {
public:
    static constexpr double kCompressionQuality = 0.75;

    QZImageUploadingService(std::shared_ptr<QZHTTPClient> httpClient,
                            std::shared_ptr<QZPhotoAssetSource> photos);
    ~QZImageUploadingService();

    // Starts watching the store (main queue, once, after the store marked unfinished work).
    void setup();

    static bool shouldRetryForError(const std::optional<platform::ErrorObject>& error) {
        return QZUploadAttempt::shouldRetryForError(error);
    }

private:
    void scan();
    void startUploadingWithDescriptor(platform::db::DatabaseInstance& database,
                                      const std::shared_ptr<QZImagesUploadingBatchEntity>& batch);
    void startUploadingImage(platform::db::DatabaseInstance& database,
                             const std::shared_ptr<QZImageUploadDescriptorEntity>& image,
                             std::int64_t backoffIntervalSeconds, std::int64_t retryAttempts);
    void imageUploadEnded(const std::string& localIdentifier, const QZUploadOutcome& outcome,
                          std::int64_t backoffIntervalSeconds, std::int64_t retryAttempts);
    void retryImage(const std::string& localIdentifier, std::int64_t backoffIntervalSeconds,
                    std::int64_t retryAttempts);
    // Finalises every uploading batch whose images have all ended.
    void finalizeFinishedBatches(platform::db::DatabaseInstance& database);
    static void finalizeBatch(platform::db::DatabaseInstance& database,
                              const std::shared_ptr<QZImagesUploadingBatchEntity>& batch);

    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZPhotoAssetSource> photos_;
    std::shared_ptr<QZPrivateThreadScheduler> scheduler_;
    platform::DisposablePtr observation_;
    // Images whose upload or retry wait is under way in this process (private thread only).
    std::set<std::string> running_;
};

}  // namespace mirevan
