#pragma once

#include <Mirevan/Services/Language/Language.h>

#include <Core/UserDefaults.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/CurrentValueSubject.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

class ExperimentsService;

// The app language: the user's choice, kept across launches, else the device's language. Readers
// take currentLanguageSubject (its value, or a subscription); setLanguage publishes a new choice
// and stores it. Used from the main thread.
class LanguageService {
public:
    // The typed key of the stored choice, in the app's defaults suite.
    static constexpr std::string_view selectedLanguageKey = "selected_language";

    // Over the app's defaults suite, created on first use.
    static std::shared_ptr<LanguageService> shared();

    // Reads the stored choice; nothing stored (or nothing readable) gives the device language.
    explicit LanguageService(std::shared_ptr<platform::UserDefaults> defaultsService);

    // "ja" gives japanese; any other language code, or none, english.
    static Language deviceLanguage();
    // "ja" or "en", followed by "_" and the device's region code when it has one.
    static std::string localeIdentifier(Language language);

    // Publishes the language (subscribers run now) and stores it.
    void setLanguage(Language language);
    // Back to english when japanese is current and the localization switch experiment is off.
    void applyLocalizationSwitch(const ExperimentsService& experiments);

    Language currentLanguage() const { return currentLanguageSubject.value(); }

    // Keeps the analytics user property "user localization" on the current language ("English" or
    // "Japanese") for as long as the result is held.
    [[nodiscard]] platform::AnyCancellable reportUserLocalization() const;

    const platform::CurrentValueSubject<Language> currentLanguageSubject;
    // Subscriptions owned by the service (the start-up adds one).
    std::vector<platform::AnyCancellable> cancellables;

private:
    std::shared_ptr<platform::UserDefaults> defaultsService_;
};

}  // namespace mirevan
