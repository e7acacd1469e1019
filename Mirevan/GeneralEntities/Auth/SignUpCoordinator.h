#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/PronounsViewModel.h>
#include <Mirevan/GeneralEntities/Auth/UserNameSetupViewModel.h>

#include <MirevanUIKit/NavigationStackView.h>
#include <MirevanUIKit/Toast.h>
#include <Reactive/Published.h>
#include <Utilities/ValueWrappers.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan {

// What a new account needs beyond its credentials.
struct SignUpInfo {
    static const FieldPath<SignUpInfo, std::string> userNamePath;
    static const FieldPath<SignUpInfo, QZPronoun> pronounPath;

    std::string userName;
    QZPronoun pronoun = QZPronoun::unknown;

    SignUpInfo(std::string userName, QZPronoun pronoun) : userName(std::move(userName)), pronoun(pronoun) {}
    // Throws PartialError for the first missing value (the name, then the pronoun).
    explicit SignUpInfo(const PartialModel<SignUpInfo>& partial)
        : userName(partial.value(userNamePath)), pronoun(partial.value(pronounPath)) {}
};

inline const FieldPath<SignUpInfo, std::string> SignUpInfo::userNamePath{&SignUpInfo::userName,
                                                                         "\\SignUpInfo.userName"};
inline const FieldPath<SignUpInfo, QZPronoun> SignUpInfo::pronounPath{&SignUpInfo::pronoun,
                                                                      "\\SignUpInfo.pronoun"};

// One step of the sign-up; its identity is its model's.
struct SignUpStepScreen {
    std::variant<std::shared_ptr<UserNameSetupViewModel>, std::shared_ptr<PronounsViewModel>> model;
    std::string id;

    template <class Model>
    explicit SignUpStepScreen(std::shared_ptr<Model> stepModel)
        : model(stepModel),
          id("signUpStep." + std::to_string(reinterpret_cast<std::uintptr_t>(stepModel.get()))) {}
};

// What the sign-up steps obtain from the flow's component.
class SignUpCoordinatorElementsFactory {
public:
    virtual ~SignUpCoordinatorElementsFactory() = default;
    virtual std::shared_ptr<UserCredsValidating> userCredsValidator() = 0;
};

// Collects the user's name, then pronoun, one step screen each, and makes the account with the
// provider it was given. Held by a shared_ptr (its steps' callbacks hold it weakly). Main thread.
class SignUpCoordinator final : public MutableNavigationStackCoordinating<SignUpStepScreen>,
                                public std::enable_shared_from_this<SignUpCoordinator> {
public:
    enum class StepID { userName, pronouns };
    using StepScreen = SignUpStepScreen;

    struct Output {
        std::function<platform::Task<void>(UserAuthenticationData)> onFinish;
    };

    SignUpCoordinator(std::shared_ptr<SignUpProviding> provider, std::shared_ptr<AuthInteracting> interactor,
                      std::shared_ptr<SignUpCoordinatorElementsFactory> elementsFactory);

    std::optional<Output> output;
    const std::vector<StepID> stepsOrder{StepID::userName, StepID::pronouns};
    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};
    PartialModel<SignUpInfo> context;

    const std::shared_ptr<SignUpProviding>& provider() const { return provider_; }

    // Shows the first step not on the stack yet; with every step shown, makes the account.
    platform::Task<void> showNextStep();

private:
    void showUserNameStep();
    void showPronounsStep();
    platform::Task<void> continueWithName(std::string name);
    platform::Task<void> continueWithPronoun(QZPronoun pronoun);
    platform::Task<void> finish();

    std::shared_ptr<SignUpProviding> provider_;
    std::shared_ptr<AuthInteracting> interactor_;
    std::shared_ptr<SignUpCoordinatorElementsFactory> elementsFactory_;
};

// The "auth" property of "User account set": "apple", "google", "email" or "token".
std::string authAnalyticsName(const UserAuthenticationData::AuthType& authType);

}  // namespace mirevan
