#include <Mirevan/Services/NetworkConfiguration/NetworkConfigurationService.h>

#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Services/Language/LanguageService.h>

#include <Logger/Logger.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Sink.h>
#include <Runtime/Guard.h>

namespace mirevan {

std::shared_ptr<NetworkConfigurationService> NetworkConfigurationService::make(
    std::shared_ptr<QZHTTPClient> httpClient, std::shared_ptr<QZSocketClient> socketClient,
    std::shared_ptr<LanguageService> languageService) {
    auto service = std::make_shared<NetworkConfigurationService>(
        std::move(httpClient), std::move(socketClient), std::move(languageService));
    service->observeLanguage();
    return service;
}

NetworkConfigurationService::NetworkConfigurationService(std::shared_ptr<QZHTTPClient> httpClient,
                                                         std::shared_ptr<QZSocketClient> socketClient,
                                                         std::shared_ptr<LanguageService> languageService)
    : httpClient_(std::move(httpClient)),
      socketClient_(std::move(socketClient)),
      languageService_(std::move(languageService)) {}

void NetworkConfigurationService::observeLanguage() {
    // The subject's present value is the language the clients were built for: only changes count.
    currentLanguageCancellable_ =
        languageService_->currentLanguageSubject | platform::removeDuplicates() | platform::dropFirst() |
        platform::sink(platform::guard(weak_from_this(), &NetworkConfigurationService::languageDidChange));
}

void NetworkConfigurationService::languageDidChange(Language) {
    LogInfo("App language changed, rebuilding the REST client");
    httpClient_->refreshClient();
}

}  // namespace mirevan
