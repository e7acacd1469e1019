#pragma once

#include <Reactive/AnyCancellable.h>

#include <memory>
#include <optional>

namespace mirevan {

class LanguageService;
class QZHTTPClient;
class QZSocketClient;
enum class Language;

// Keeps the network clients on the app language: each change of language rebuilds the REST client's
// session manager, so later requests go to the host chosen for that language. The socket client
// reads its host at every connection attempt and needs nothing here. Main thread only.
class NetworkConfigurationService : public std::enable_shared_from_this<NetworkConfigurationService> {
public:
    static std::shared_ptr<NetworkConfigurationService> make(
        std::shared_ptr<QZHTTPClient> httpClient, std::shared_ptr<QZSocketClient> socketClient,
        std::shared_ptr<LanguageService> languageService);

    NetworkConfigurationService(std::shared_ptr<QZHTTPClient> httpClient,
                                std::shared_ptr<QZSocketClient> socketClient,
                                std::shared_ptr<LanguageService> languageService);

private:
    void observeLanguage();
    void languageDidChange(Language language);

    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<LanguageService> languageService_;
    std::optional<platform::AnyCancellable> currentLanguageCancellable_;
};

}  // namespace mirevan
