#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthAnalyticsEventsFactory.h>
#include <Mirevan/Services/Language/Language.h>

#include <MirevanUIKit/Alert.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

class ExperimentsService;
class FeatureAvailabilityService;
class LanguageService;

// The welcome screen's model: the ways in, the app language and the language picker's gate.
// Held by a shared_ptr (its language subscription holds it weakly). Main thread.
class WelcomeViewModel final : public platform::ObservableObject,
                               public std::enable_shared_from_this<WelcomeViewModel> {
public:
    struct Output {
        std::function<void()> onContinueWithApple;
        std::function<void()> onContinueWithGoogle;
        std::function<void()> onContinueWithEmail;
    };

    WelcomeViewModel(std::shared_ptr<FeatureAvailabilityService> featureAvailability,
                     std::shared_ptr<LanguageService> languageService,
                     std::shared_ptr<ExperimentsService> experiments,
                     std::shared_ptr<WelcomeScreenAnalyticsFactory> analyticsEvents);

    std::optional<Output> output;
    platform::Published<Language> currentLanguage;
    platform::Published<bool> isActionsListExpanded{this, false};
    // The confirmation after a language was chosen; "Got it" clears it.
    platform::Published<AlertPtr> languageSetAlert{this, nullptr};

    const std::shared_ptr<LanguageService>& languageService() const { return languageService_; }

    // English then Japanese when the feature and its experiment are both on; none otherwise (the
    // experiment is not read while the feature is off).
    std::optional<std::vector<Language>> availableLanguages() const;
    // Reports "Welcome screen opened" and from then on mirrors the service's language.
    void onAppear();
    // Switches the app's language (the chosen one again too) and confirms it in that language.
    void chooseLanguage(Language language);

private:
    std::shared_ptr<FeatureAvailabilityService> featureAvailability_;
    std::shared_ptr<LanguageService> languageService_;
    std::shared_ptr<ExperimentsService> experiments_;
    std::shared_ptr<WelcomeScreenAnalyticsFactory> analyticsEvents_;
    platform::AnyCancellable languageSubscription_;
};

}  // namespace mirevan
