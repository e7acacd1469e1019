#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/NetworkConfiguration/NetworkConfigurationService.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

// The REST client follows the language: its base URL is read again at each change, and only then.
TEST(NetworkConfigurationServiceTests, EachLanguageChangeRebuildsTheRestClientWithItsHost) {
    platform::TemporaryHome home;
    auto language = std::make_shared<LanguageService>(Mirevan::DefaultsStorage::make());
    language->setLanguage(Language::english);

    QZHTTPClient::Dependencies dependencies;
    dependencies.baseURL = [language] {
        return *platform::URL::parse(language->currentLanguage() == Language::japanese
                                         ? "https://regional.test/api/mobile/1.5"
                                         : "https://production.test/api/mobile/1.5");
    };
    auto client = std::make_shared<QZHTTPClient>(dependencies);
    const auto first = client->client();

    auto service = NetworkConfigurationService::make(client, nullptr, language);
    EXPECT_EQ(client->client(), first) << "the present language is no change";
    language->setLanguage(Language::english);
    EXPECT_EQ(client->client(), first) << "the same language again is no change";

    language->setLanguage(Language::japanese);
    EXPECT_NE(client->client(), first);
    EXPECT_EQ(client->client()->baseURL().host(), "regional.test");

    const auto japanese = client->client();
    service.reset();
    language->setLanguage(Language::english);
    EXPECT_EQ(client->client(), japanese) << "nothing follows the language once the service is gone";
}

}  // namespace
}  // namespace mirevan
