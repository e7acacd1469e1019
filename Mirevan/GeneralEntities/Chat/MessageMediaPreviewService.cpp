#include <Mirevan/GeneralEntities/Chat/MessageMediaPreviewService.h>

#include <Mirevan/Model/Entities/QZMediaPreviewEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <ObjectStore/DatabaseInstance.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace mirevan::Chat {

namespace db = platform::db;
using KeyProducer = platform::SignalProducer<std::string, platform::ErrorObject>;

MessageMediaPreviewService::MessageMediaPreviewService(std::shared_ptr<QZHTTPClient> httpClient,
                                                       std::shared_ptr<QZEntityStorageService> storageService)
    : httpClient_(std::move(httpClient)), storageService_(std::move(storageService)) {}

bool MessageMediaPreviewService::mayPreview(const platform::URL& url) {
    auto scheme = url.scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

KeyProducer MessageMediaPreviewService::loadPreview(const platform::URL& url) const {
    auto httpClient = httpClient_;
    auto storage = storageService_;
    const std::string key = url.absoluteString();
    const bool allowed = mayPreview(url);
    return KeyProducer([httpClient, storage, key, allowed](
                           platform::Observer<std::string, platform::ErrorObject> observer,
                           platform::Lifetime lifetime) {
        if (!allowed || lifetime.hasEnded()) return observer.sendCompleted();
        auto database = db::DatabaseInstance::defaultInstance();
        database->refresh();
        if (database->object<QZMediaPreviewEntity>(key)) {
            observer.send(key);
            return observer.sendCompleted();
        }
        auto fetch =
            responseJSON(httpClient->getMediaPreviewForUrlString(key))
                .flatMap(platform::FlattenStrategy::latest, [storage,
                                                             key](const platform::JSONValue& answer) {
                    if (!answer.is_object()) return KeyProducer::empty();
                    QZEntities entities;
                    try {
                        entities = QZEntityMapperService::mapEntities(QZMediaPreviewEntity::schema(), answer);
                    } catch (const platform::ErrorObject& error) {
                        return KeyProducer::error(error);
                    }
                    if (entities.empty()) return KeyProducer::empty();
                    auto preview = std::static_pointer_cast<QZMediaPreviewEntity>(entities.front());
                    // Stored under the asked link, whatever the server calls it, so the next
                    // load finds it.
                    preview->mediaURL = key;
                    return storage
                        ->write([preview](db::DatabaseInstance& writing) {
                            writing.add(preview, db::UpdatePolicy::update);
                        })
                        .map([key](platform::Void) { return key; });
                });
        lifetime += fetch.start(observer);
    });
}

KeyProducer MessageMediaPreviewService::attachPreview(const std::string& key, const std::string& clientID,
                                                      const platform::URL& url) const {
    return storageService_
        ->write([key, clientID](db::DatabaseInstance& database) {
            auto preview = database.object<QZMediaPreviewEntity>(key);
            if (!preview) return;
            if (auto message = database.object<QZMessageEntity>(clientID)) {
                message->mediaPreview = preview;
                database.add(message, db::UpdatePolicy::update);
            }
        })
        .map([absolute = url.absoluteString()](platform::Void) { return absolute; });
}

}  // namespace mirevan::Chat
