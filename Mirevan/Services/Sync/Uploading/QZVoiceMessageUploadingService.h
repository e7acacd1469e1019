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
class QZPrivateThreadScheduler;
class QZVoiceMessageUploadDescriptorEntity;
class Reachability;

// Uploads the recordings of stored voice messages. A descriptor waiting to start (state 0) has its
// file uploaded as soon as the network is reachable; answers 500 and 504 are retried with a
// doubling back-off. Then the message gets the link and status `pending` (the postman sends it), or
// `uploadFailed`.
//
// States: 0 waiting, 1 uploading (also while waiting for the network or a retry), 2 uploaded,
// 3 failed. All store work runs on the private thread "thread.service.voice_uploading". An upload
// cut off by the end of the process starts again at the next setup. Only a message still awaiting
// its upload is ever changed.
class QZVoiceMessageUploadingService : public std::enable_shared_from_this<QZVoiceMessageUploadingService> {
public:
    QZVoiceMessageUploadingService(std::shared_ptr<QZHTTPClient> httpClient,
                                   std::shared_ptr<Reachability> reachability);
    ~QZVoiceMessageUploadingService();

    // Starts watching the store (main queue, once).
    void setup();

    static bool shouldRetryForError(const std::optional<platform::ErrorObject>& error) {
        return QZUploadAttempt::shouldRetryForError(error);
    }

private:
    void resumeInterruptedUploads();
    void scan();
    void startUploadingVoice(platform::db::DatabaseInstance& database,
                             const std::shared_ptr<QZVoiceMessageUploadDescriptorEntity>& descriptor,
                             std::int64_t backoffIntervalSeconds, std::int64_t retryAttempts);
    void uploadEnded(const std::string& identifier, const QZUploadOutcome& outcome,
                     std::int64_t backoffIntervalSeconds, std::int64_t retryAttempts);
    void retry(const std::string& identifier, std::int64_t backoffIntervalSeconds,
               std::int64_t retryAttempts);
    void finish(const std::string& identifier, const QZUploadOutcome& outcome);
    static void finalizeDescriptor(platform::db::DatabaseInstance& database,
                                   const std::shared_ptr<QZVoiceMessageUploadDescriptorEntity>& descriptor);

    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<Reachability> reachability_;
    std::shared_ptr<QZPrivateThreadScheduler> scheduler_;
    platform::DisposablePtr observation_;
    // Descriptors whose upload, network wait or retry wait is under way (private thread only).
    std::set<std::string> running_;
};

}  // namespace mirevan
