#include <Mirevan/QZMainModule.h>

#include <Mirevan/QZAppDelegate.h>

#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/Model/Transformers/QZValueTransformers.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/AppEvents/AppEventsService.h>
#include <Mirevan/Services/Background/QZBackgroundService.h>
#include <Mirevan/Services/Chat/QZBotOperationsService.h>
#include <Mirevan/Services/Chat/QZChatOperationsService.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/FirstMeet/FirstMeetMaintenanceService.h>
#include <Mirevan/Services/Session/DeviceIdentityService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Session/ServerHostProvider.h>
#include <Mirevan/Services/Sync/Bots/QZBotStatsSyncHandler.h>
#include <Mirevan/Services/Sync/Bots/QZBotSyncService.h>
#include <Mirevan/Services/Sync/Bots/QZUserProfileSyncService.h>
#include <Mirevan/Services/Sync/History/QZChatCatchUpService.h>
#include <Mirevan/Services/Sync/QZChatSyncService.h>
#include <Mirevan/Services/Sync/ReadCursor/QZReadCursorSyncHandler.h>
#include <Mirevan/Services/Sync/SendingMessage/QZPostmanService.h>
#include <Mirevan/Services/Sync/Uploading/QZImageUploadingService.h>
#include <Mirevan/Services/Sync/Uploading/QZPhotoAssetSource.h>
#include <Mirevan/Services/Sync/Uploading/QZVoiceMessageUploadingService.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>
#include <Mirevan/Utilities/Reachability.h>

#include <Core/FileManager.h>
#include <KeyValueStorage/KeychainStorage.h>
#include <Networking/AppInfo.h>
#include <Runtime/Guard.h>
#include <UI/Kit/UIApplication.h>

#include <typeindex>

namespace mirevan {

namespace {

// The photo library has no pictures to hand out until the media subsystem lands: every asset is
// gone, so an upload of one ends as the uploads of deleted photos do.
class EmptyPhotoLibrary final : public QZPhotoAssetSource {
public:
    bool hasAsset(const std::string&) override { return false; }
    platform::SignalProducer<platform::Data, platform::ErrorObject> jpegOfAsset(const std::string& id,
                                                                                double) override {
        return platform::SignalProducer<platform::Data, platform::ErrorObject>::error(
            platform::ErrorObject("com.mirevan.PhotoLibrary", 404, {{"asset", id}}));
    }
};

constexpr const char* kContentVersion = "1";

template <class T>
void bind(QZObjectInjector& injector, std::function<std::shared_ptr<T>(QZObjectInjector&)> make) {
    injector.bindSingleton(std::type_index(typeid(T)), [&injector, make = std::move(make)] {
        return std::shared_ptr<void>(make(injector));
    });
}

template <class T>
std::shared_ptr<T> get(QZObjectInjector& injector) {
    return injector.instance<T>();
}

std::shared_ptr<QZObjectInjector>& defaultInjectorSlot() {
    static auto* slot = new std::shared_ptr<QZObjectInjector>();
    return *slot;
}

// The process-wide services as the injector makes them.
void bindServices(QZObjectInjector& injector) {
    bind<QZSettingsService>(injector,
                            [](QZObjectInjector&) { return std::make_shared<QZSettingsService>(); });
    bind<QZIdentityService>(injector, [](QZObjectInjector& i) {
        auto settings = get<QZSettingsService>(i);
        auto identity = std::make_shared<QZIdentityService>(
            std::shared_ptr<KeychainStorage>(std::shared_ptr<void>(), &KeychainStorage::shared()), settings);
        settings->setIdentity(identity);
        identity->wakeUp();
        return identity;
    });
    bind<DeviceIdentityService>(injector, [](QZObjectInjector&) { return DeviceIdentityService::shared(); });
    bind<QZEntityStorageService>(injector, [](QZObjectInjector& i) {
        auto storage = std::make_shared<QZEntityStorageService>();
        storage->setSignedInUserId(
            [identity = std::weak_ptr(get<QZIdentityService>(i))]() -> std::optional<std::string> {
                if (auto living = identity.lock()) return living->userId();
                return std::nullopt;
            });
        return storage;
    });
    bind<QZSocketClient>(injector, [](QZObjectInjector& i) {
        auto identity = get<QZIdentityService>(i);
        auto devices = get<DeviceIdentityService>(i);
        return QZSocketClient::make(
            {[identity] { return identity->userId().value_or(""); },
             [identity] { return identity->authToken().value_or(""); },
             [devices] { return devices->deviceId(); },
             []() -> std::optional<platform::URL> { return ServerHostProvider::shared()->socketHost(); },
             {}});
    });
    bind<QZHTTPClient>(injector, [](QZObjectInjector& i) {
        auto identity = get<QZIdentityService>(i);
        auto devices = get<DeviceIdentityService>(i);
        QZHTTPClient::Dependencies rest;
        rest.session = {[identity] { return identity->userId().value_or(""); },
                        [identity] { return identity->authToken().value_or(""); },
                        [devices] { return devices->deviceId(); },
                        [&i] {
                            if (auto session = get<QZSessionService>(i)) session->innerLogout();
                        },
                        std::make_shared<ServerAccessTracker>(),
                        std::nullopt};
        rest.baseURL = [] { return ServerHostProvider::shared()->httpHost(); };
        rest.unityContentVersion = [] { return std::string(kContentVersion); };
        return std::make_shared<QZHTTPClient>(rest);
    });
    bind<QZPersistenceService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<QZPersistenceService>(get<QZEntityStorageService>(i));
    });
    bind<QZEntityMapperService>(injector,
                                [](QZObjectInjector&) { return std::make_shared<QZEntityMapperService>(); });
    bind<QZChatOperationsService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<QZChatOperationsService>(get<QZHTTPClient>(i),
                                                         get<QZEntityStorageService>(i));
    });
    bind<QZBotOperationsService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<QZBotOperationsService>(get<QZHTTPClient>(i), get<QZPersistenceService>(i),
                                                        [] { return std::string(kContentVersion); });
    });

    // The eager singletons, in the order they are registered.
    bind<QZSessionService>(injector, [](QZObjectInjector& i) {
        QZSessionService::Dependencies deps;
        deps.socketClient = get<QZSocketClient>(i);
        deps.identity = get<QZIdentityService>(i);
        deps.deviceIdService = get<DeviceIdentityService>(i);
        deps.settings = get<QZSettingsService>(i);
        deps.httpClient = get<QZHTTPClient>(i);
        deps.persistence = get<QZPersistenceService>(i);
        deps.chatOperations = get<QZChatOperationsService>(i);
        deps.botOperations = get<QZBotOperationsService>(i);
        deps.securityTokenPrefix =
            AppInfo::infoValue(QZSessionService::securityTokenPrefixInfoKey).value_or("");
        deps.unityContentVersion = [] { return std::string(kContentVersion); };
        // Both need the session service themselves, so they are looked up when first called.
        deps.reloadUserProfile = [&i] {
            return get<QZUserOperationsService>(i)->reloadUserProfile().map(
                [](const QZEntities&) { return platform::Void{}; });
        };
        deps.sessionDidInitialize = [&i] {
            get<FirstMeetMaintenanceService>(i)->processSessionDidInitialize();
        };
        return std::make_shared<QZSessionService>(deps);
    });
    bind<QZPostmanService>(injector, [](QZObjectInjector& i) {
        auto postman = std::make_shared<QZPostmanService>(
            get<QZSocketClient>(i), get<QZPersistenceService>(i), get<QZEntityStorageService>(i));
        get<QZPersistenceService>(i)->setQueryMessageSend(
            platform::guard(std::weak_ptr(postman), &QZPostmanService::queryMessageSend));
        postman->wakeUp();
        return postman;
    });
    bind<QZSyncService>(injector, [](QZObjectInjector& i) {
        auto session = get<QZSessionService>(i);
        QZSyncServiceInputs inputs;
        inputs.reachability = Reachability::shared()->isReachable().producer();
        inputs.userId = get<QZIdentityService>(i)->userIdProducer();
        inputs.connectionForbidden =
            get<QZSettingsService>(i)->connectionForbiddenDueToForceUpdate.producer();
        inputs.sessionStarted = session->stateProducer().map(
            [](QZSessionState state) { return state == QZSessionState::started; });
        inputs.isApplicationActive = [] {
            return platform::ui::UIApplication::shared().applicationState() ==
                   platform::ui::UIApplicationState::active;
        };
        inputs.noReconnect = [weak = std::weak_ptr(session)] {
            auto living = weak.lock();
            return living && living->noReconnect;
        };
        inputs.beginBackgroundTask = [](std::function<void()> expiration) {
            return static_cast<int>(
                platform::ui::UIApplication::shared().beginBackgroundTask(std::move(expiration)));
        };
        inputs.endBackgroundTask = [](int task) {
            platform::ui::UIApplication::shared().endBackgroundTask(
                static_cast<platform::ui::UIBackgroundTaskIdentifier>(task));
        };
        auto sync = QZSyncService::make(get<QZSocketClient>(i), inputs);
        auto catchUp = std::make_shared<QZChatCatchUpService>(get<QZSocketClient>(i), sync,
                                                              get<QZEntityStorageService>(i));
        catchUp->wakeUp();
        i.bindSingleton(std::type_index(typeid(QZChatCatchUpService)),
                        [catchUp] { return std::shared_ptr<void>(catchUp); });
        return sync;
    });
    bind<QZReadCursorSyncHandler>(injector, [](QZObjectInjector& i) {
        auto handler = std::make_shared<QZReadCursorSyncHandler>(get<QZSocketClient>(i));
        handler->wakeUp();
        return handler;
    });
    bind<QZBotSyncService>(injector, [](QZObjectInjector& i) {
        auto service =
            std::make_shared<QZBotSyncService>(get<QZSocketClient>(i), get<QZPersistenceService>(i));
        service->wakeUp();
        return service;
    });
    bind<QZUserProfileSyncService>(injector, [](QZObjectInjector& i) {
        auto service =
            std::make_shared<QZUserProfileSyncService>(get<QZSocketClient>(i), get<QZPersistenceService>(i));
        service->wakeUp();
        return service;
    });
    bind<QZImageUploadingService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<QZImageUploadingService>(get<QZHTTPClient>(i),
                                                         std::make_shared<EmptyPhotoLibrary>());
    });
    bind<QZVoiceMessageUploadingService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<QZVoiceMessageUploadingService>(get<QZHTTPClient>(i), Reachability::shared());
    });
    bind<QZBotStatsSyncHandler>(injector, [](QZObjectInjector& i) {
        auto handler = std::make_shared<QZBotStatsSyncHandler>(
            get<QZSocketClient>(i), get<QZEntityStorageService>(i), get<QZEntityMapperService>(i));
        handler->wakeUp();
        return handler;
    });
    bind<QZBackgroundService>(injector, [](QZObjectInjector& i) {
        auto service = std::make_shared<QZBackgroundService>(get<QZSocketClient>(i));
        service->wakeUp();
        return service;
    });
    bind<QZChatSyncService>(injector, [](QZObjectInjector& i) {
        auto service = std::make_shared<QZChatSyncService>(
            QZChatSyncService::Dependencies{get<QZSocketClient>(i), get<QZPersistenceService>(i),
                                            get<QZSyncService>(i), get<QZHTTPClient>(i)});
        service->wakeUp();
        return service;
    });
    bind<AppEventsService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<AppEventsService>(get<QZSocketClient>(i));
    });
    bind<QZUserOperationsService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<QZUserOperationsService>(
            get<QZHTTPClient>(i), get<QZEntityStorageService>(i), get<QZPersistenceService>(i),
            get<QZSessionService>(i), get<QZIdentityService>(i), get<QZSettingsService>(i));
    });
    bind<FirstMeetMaintenanceService>(injector, [](QZObjectInjector& i) {
        return std::make_shared<FirstMeetMaintenanceService>(get<QZSocketClient>(i),
                                                             get<QZEntityStorageService>(i));
    });
    // The router the object layer's screens open through; the session gives it its screen factory.
    bind<QZRouter>(injector, [](QZObjectInjector&) { return QZRouter::shared(); });
    bind<Database::Storage>(injector, [](QZObjectInjector&) { return Database::Storage::shared(); });
}

// The services made with the injector, in this order (the tracks library joins when it lands).
const std::vector<std::type_index>& eagerSingletons() {
    static const std::vector<std::type_index> types = {
        typeid(QZSessionService),        typeid(QZPostmanService),
        typeid(QZSyncService),           typeid(QZReadCursorSyncHandler),
        typeid(QZBotSyncService),        typeid(QZUserProfileSyncService),
        typeid(QZImageUploadingService), typeid(QZVoiceMessageUploadingService),
        typeid(QZBotStatsSyncHandler),   typeid(QZSettingsService),
        typeid(QZBackgroundService),     typeid(QZChatSyncService),
        typeid(AppEventsService)};
    return types;
}

}  // namespace

void QZMainModule::configureDatabase() {
    configureDefaultDatabase(
        platform::FileManager::defaultManager().path(platform::SearchPathDirectory::documents));
}

void QZMainModule::configure(QZObjectInjector& injector) {
    configureDatabase();
    // Whoever asks for the application delegate gets the one the platform made.
    injector.bindSingleton(std::type_index(typeid(QZAppDelegate)), [] {
        return std::static_pointer_cast<void>(
            std::dynamic_pointer_cast<QZAppDelegate>(platform::ui::UIApplication::shared().delegate()));
    });
    QZValueTransformers::registerAppTransformers();
    bindServices(injector);
}

std::shared_ptr<QZObjectInjector> makeObjectInjector(
    const std::vector<std::shared_ptr<QZMainModule>>& modules) {
    auto injector = std::make_shared<QZObjectInjector>();
    for (const auto& module : modules) module->configure(*injector);
    for (const auto& type : eagerSingletons()) injector->instance(type);
    return injector;
}

void setDefaultInjector(std::shared_ptr<QZObjectInjector> injector) {
    defaultInjectorSlot() = std::move(injector);
}

QZObjectInjector& defaultInjector() {
    return *defaultInjectorSlot();
}

}  // namespace mirevan
