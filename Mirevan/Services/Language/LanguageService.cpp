#include <Mirevan/Services/Language/LanguageService.h>

#include <Mirevan/Utilities/DefaultsStorage.h>

#include <Analytics/Analytics.h>
#include <Core/Locale.h>
#include <Experiments/ExperimentsService.h>
#include <KeyValueStorage/TypedDefaults.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Sink.h>

namespace mirevan {

namespace {

Language storedOrDeviceLanguage(platform::UserDefaults& defaults) {
    auto stored = TypedDefaults::load<Language>(defaults, LanguageService::selectedLanguageKey);
    return stored ? *stored : LanguageService::deviceLanguage();
}

}  // namespace

std::shared_ptr<LanguageService> LanguageService::shared() {
    static const auto service = std::make_shared<LanguageService>(Mirevan::DefaultsStorage::shared());
    return service;
}

LanguageService::LanguageService(std::shared_ptr<platform::UserDefaults> defaultsService)
    : currentLanguageSubject(storedOrDeviceLanguage(*defaultsService)),
      defaultsService_(std::move(defaultsService)) {}

Language LanguageService::deviceLanguage() {
    return platform::Locale::current().languageCode() == "ja" ? Language::japanese : Language::english;
}

std::string LanguageService::localeIdentifier(Language language) {
    std::string identifier = language == Language::japanese ? "ja" : "en";
    if (auto region = platform::Locale::current().regionCode()) identifier += "_" + *region;
    return identifier;
}

void LanguageService::setLanguage(Language language) {
    currentLanguageSubject.send(language);
    TypedDefaults::save(*defaultsService_, language, selectedLanguageKey);
}

void LanguageService::applyLocalizationSwitch(const ExperimentsService& experiments) {
    if (experiments.isEnabled(ExperimentsService::ExperimentFeature::localizationSwitch)) return;
    if (currentLanguage() == Language::japanese) setLanguage(Language::english);
}

platform::AnyCancellable LanguageService::reportUserLocalization() const {
    return currentLanguageSubject | platform::removeDuplicates() | platform::sink([](Language language) {
               Analytics::setUserProperties(
                   {{"user localization", language == Language::japanese ? "Japanese" : "English"}});
           });
}

}  // namespace mirevan
