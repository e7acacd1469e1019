#include <Mirevan/GeneralEntities/Auth/WelcomeViewModel.h>

#include <Mirevan/Services/Application/Localized.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Analytics/Analytics.h>
#include <Experiments/ExperimentsService.h>
#include <Reactive/Sink.h>
#include <Runtime/Guard.h>

namespace mirevan {

WelcomeViewModel::WelcomeViewModel(std::shared_ptr<FeatureAvailabilityService> featureAvailability,
                                   std::shared_ptr<LanguageService> languageService,
                                   std::shared_ptr<ExperimentsService> experiments,
                                   std::shared_ptr<WelcomeScreenAnalyticsFactory> analyticsEvents)
    : currentLanguage(this, languageService->currentLanguage()),
      featureAvailability_(std::move(featureAvailability)),
      languageService_(std::move(languageService)),
      experiments_(std::move(experiments)),
      analyticsEvents_(std::move(analyticsEvents)) {}

std::optional<std::vector<Language>> WelcomeViewModel::availableLanguages() const {
    if (!featureAvailability_ || !featureAvailability_->isAvailable(AppFeature::localization))
        return std::nullopt;
    if (!experiments_ || !experiments_->isEnabled(ExperimentsService::ExperimentFeature::localizationSwitch))
        return std::nullopt;
    return std::vector<Language>{Language::english, Language::japanese};
}

void WelcomeViewModel::onAppear() {
    Analytics::track(analyticsEvents_->welcomeScreenOpenedEvent());
    languageSubscription_ =
        languageService_->currentLanguageSubject |
        platform::sink(platform::guard(weak_from_this(), [](WelcomeViewModel& self, Language language) {
            self.currentLanguage = language;
        }));
}

void WelcomeViewModel::chooseLanguage(Language language) {
    languageService_->setLanguage(language);
    // Read after the switch, so the alert speaks the chosen language.
    languageSetAlert = std::make_shared<AlertVM>(
        localized("onboarding_sign_up_alert_title"), localized("onboarding_sign_up_alert_desc"),
        HapticEvent::error(),
        std::vector<AlertVM::Action>{
            {AlertVM::ActionStyle::primary, localized("onboarding_sign_up_alert_got_it"),
             platform::guard(weak_from_this(),
                             [](WelcomeViewModel& self) { self.languageSetAlert = nullptr; })}});
}

}  // namespace mirevan
