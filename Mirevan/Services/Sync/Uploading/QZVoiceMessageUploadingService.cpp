#include "Mirevan/Services/Sync/Uploading/QZVoiceMessageUploadingService.h"

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>
#include <Mirevan/Services/Sync/QZMessageStatus.h>
#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>
#include <Mirevan/Utilities/Reachability.h>

#include <Core/FileManager.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

namespace mirevan {

namespace db = platform::db;

namespace {

enum State : std::int64_t { waiting = 0, uploading = 1, uploaded = 2, failed = 3 };
using namespace message_status;

// The recording, read from the "voice_messages" folder; nothing for a name that would leave it.
std::optional<platform::Data> recording(const std::optional<std::string>& fileName) {
    if (!fileName || fileName->empty() || *fileName == "." || *fileName == ".." ||
        fileName->find_first_of("/\\") != std::string::npos || fileName->find('\0') != std::string::npos)
        return std::nullopt;
    return platform::FileManager::defaultManager().contentsIfReadable(
        voiceMessageURLWith(*fileName).filePath());
}

}  // namespace

QZVoiceMessageUploadingService::QZVoiceMessageUploadingService(std::shared_ptr<QZHTTPClient> httpClient,
                                                               std::shared_ptr<Reachability> reachability)
    : httpClient_(std::move(httpClient)), reachability_(std::move(reachability)) {}

QZVoiceMessageUploadingService::~QZVoiceMessageUploadingService() {
    if (observation_) observation_->dispose();
}

void QZVoiceMessageUploadingService::setup() {
    if (scheduler_) return;
    if (!reachability_) reachability_ = Reachability::shared();
    scheduler_ = std::make_shared<QZPrivateThreadScheduler>("service.voice_uploading");
    std::weak_ptr<QZVoiceMessageUploadingService> weak = weak_from_this();
    scheduler_->schedule(platform::guard(weak, &QZVoiceMessageUploadingService::resumeInterruptedUploads));
    observation_ = qz_changesSignalOnScheduler(scheduler_)
                       .startWithValues(platform::guard(
                           weak, [](QZVoiceMessageUploadingService& self, platform::Void) { self.scan(); }));
}

// Nothing of this process runs yet: what a previous run left uploading starts over.
void QZVoiceMessageUploadingService::resumeInterruptedUploads() {
    auto database = db::DatabaseInstance::defaultInstance();
    const auto interrupted =
        database->objects<QZVoiceMessageUploadDescriptorEntity>().where("state = %@", uploading).toVector();
    if (interrupted.empty()) return;
    database->beginWrite();
    for (const auto& descriptor : interrupted) {
        descriptor->state = waiting;
        database->add(descriptor, db::UpdatePolicy::update);
    }
    database->commitWrite();
}

void QZVoiceMessageUploadingService::scan() {
    auto database = db::DatabaseInstance::defaultInstance();
    for (const auto& descriptor :
         database->objects<QZVoiceMessageUploadDescriptorEntity>().where("state = %@", waiting).toVector()) {
        if (running_.count(descriptor->identifier)) continue;
        database->beginWrite();
        startUploadingVoice(*database, descriptor, QZUploadAttempt::initialBackoffSeconds,
                            QZUploadAttempt::retryAttempts);
        database->commitWrite();
    }
}

void QZVoiceMessageUploadingService::startUploadingVoice(
    db::DatabaseInstance& database, const std::shared_ptr<QZVoiceMessageUploadDescriptorEntity>& descriptor,
    std::int64_t backoffIntervalSeconds, std::int64_t retryAttempts) {
    const std::string identifier = descriptor->identifier;
    auto audio = recording(descriptor->localURLLastPathComponent);
    descriptor->state = uploading;
    database.add(descriptor, db::UpdatePolicy::update);
    running_.insert(identifier);
    auto done =
        platform::guard(weak_from_this(), [identifier, backoffIntervalSeconds, retryAttempts](
                                              QZVoiceMessageUploadingService& self, QZUploadOutcome outcome) {
            self.uploadEnded(identifier, outcome, backoffIntervalSeconds, retryAttempts);
        });
    if (!audio || audio->empty()) {
        QZUploadOutcome missing;
        missing.error = platform::ErrorObject::urlError(platform::URLError::fileDoesNotExist);
        scheduler_->schedule([done, missing] { done(missing); });
        return;
    }
    QZUploadAttempt::run(
        [client = httpClient_, reachability = reachability_, audio = std::move(*audio)] {
            if (reachability->isReachableValue()) return client->uploadVoiceMessage(audio);
            // Waiting for the network is not an attempt and has no time limit.
            return QZUploadAttempt::LinkSignal(
                [client, reachability, audio](auto observer, platform::Lifetime lifetime) {
                    auto wait = std::make_shared<platform::DisposablePtr>();
                    *wait = reachability->reachabilitySignal().observeValues(
                        [client, audio, observer, wait](bool reachable) {
                            if (!reachable || !*wait) return;
                            (*wait)->dispose();
                            wait->reset();
                            client->uploadVoiceMessage(audio).start(observer);
                        });
                    lifetime += *wait;
                });
        },
        scheduler_, std::move(done));
}

void QZVoiceMessageUploadingService::uploadEnded(const std::string& identifier,
                                                 const QZUploadOutcome& outcome,
                                                 std::int64_t backoffIntervalSeconds,
                                                 std::int64_t retryAttempts) {
    if (!outcome.succeeded() && shouldRetryForError(outcome.error) && retryAttempts >= 1) {
        QZUploadAttempt::after(
            static_cast<double>(backoffIntervalSeconds), scheduler_,
            platform::guard(weak_from_this(), [identifier, backoffIntervalSeconds,
                                               retryAttempts](QZVoiceMessageUploadingService& self) {
                self.retry(identifier, backoffIntervalSeconds * 2, retryAttempts - 1);
            }));
        return;
    }
    finish(identifier, outcome);
}

void QZVoiceMessageUploadingService::retry(const std::string& identifier, std::int64_t backoffIntervalSeconds,
                                           std::int64_t retryAttempts) {
    auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto descriptor = database->object<QZVoiceMessageUploadDescriptorEntity>(identifier);
    if (!descriptor || descriptor->state != uploading) {
        running_.erase(identifier);
        return;
    }
    database->beginWrite();
    startUploadingVoice(*database, descriptor, backoffIntervalSeconds, retryAttempts);
    database->commitWrite();
}

void QZVoiceMessageUploadingService::finish(const std::string& identifier, const QZUploadOutcome& outcome) {
    running_.erase(identifier);
    auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto descriptor = database->object<QZVoiceMessageUploadDescriptorEntity>(identifier);
    if (!descriptor || descriptor->state != uploading) return;
    database->beginWrite();
    if (outcome.succeeded()) {
        descriptor->uploadedURL = *outcome.link;
        descriptor->state = uploaded;
    } else {
        descriptor->state = failed;
    }
    database->add(descriptor, db::UpdatePolicy::update);
    finalizeDescriptor(*database, descriptor);
    database->commitWrite();
}

void QZVoiceMessageUploadingService::finalizeDescriptor(
    db::DatabaseInstance& database, const std::shared_ptr<QZVoiceMessageUploadDescriptorEntity>& descriptor) {
    const auto message = descriptor->message();
    if (!message || message->status != kAwaitingUpload) return;
    if (descriptor->state == failed) {
        message->status = kUploadFailed;
    } else {
        message->status = kPending;
        auto content = message->content.get();
        if (!content) content = std::make_shared<QZMessageContentEntity>();
        content->voiceMessageLink = descriptor->uploadedURL;
        message->content = content;
    }
    database.add(message, db::UpdatePolicy::update);
}

}  // namespace mirevan
