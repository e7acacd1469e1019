#include <Mirevan/GeneralEntities/Auth/AsyncGuard.h>
#include <Mirevan/GeneralEntities/Auth/AuthAnalyticsEventsFactory.h>
#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Auth/SignUpCoordinator.h>

#include <Analytics/Analytics.h>
#include <Runtime/Actor.h>

namespace mirevan {

SignUpCoordinator::SignUpCoordinator(std::shared_ptr<SignUpProviding> provider,
                                     std::shared_ptr<AuthInteracting> interactor,
                                     std::shared_ptr<SignUpCoordinatorElementsFactory> elementsFactory)
    : provider_(std::move(provider)),
      interactor_(std::move(interactor)),
      elementsFactory_(std::move(elementsFactory)) {}

platform::Task<void> SignUpCoordinator::showNextStep() {
    co_await platform::MainActor::isolated();
    // The stack's size is the next step's index, so a step popped and continued again is rebuilt.
    const std::size_t next = stack().size();
    if (next >= stepsOrder.size()) {
        auto finishing = finish();
        co_await std::move(finishing);
        co_return;
    }
    switch (stepsOrder[next]) {
        case StepID::userName:
            showUserNameStep();
            break;
        case StepID::pronouns:
            showPronounsStep();
            break;
    }
}

void SignUpCoordinator::showUserNameStep() {
    auto model = std::make_shared<UserNameSetupViewModel>(elementsFactory_->userCredsValidator(),
                                                          context[SignUpInfo::userNamePath]);
    model->output = UserNameSetupViewModel::Output{
        guardAsync<std::string, SignUpCoordinator>(weak_from_this(), &SignUpCoordinator::continueWithName),
        [](const UserCredsError& error) {
            AnalyticsEventProperties properties;
            if (error.technicalMessage) properties.emplace("error", *error.technicalMessage);
            Analytics::track("Sign-up error", properties);
        }};
    push(SignUpStepScreen(std::move(model)));
}

void SignUpCoordinator::showPronounsStep() {
    auto model =
        std::make_shared<PronounsViewModel>(context[SignUpInfo::pronounPath].value_or(QZPronoun::he));
    model->output = PronounsViewModel::Output{
        guardAsync<QZPronoun, SignUpCoordinator>(weak_from_this(), &SignUpCoordinator::continueWithPronoun)};
    push(SignUpStepScreen(std::move(model)));
}

platform::Task<void> SignUpCoordinator::continueWithName(std::string name) {
    context.set(SignUpInfo::userNamePath, std::optional(std::move(name)));
    auto next = showNextStep();
    co_await std::move(next);
}

platform::Task<void> SignUpCoordinator::continueWithPronoun(QZPronoun pronoun) {
    context.set(SignUpInfo::pronounPath, std::optional(pronoun));
    auto next = showNextStep();
    co_await std::move(next);
}

platform::Task<void> SignUpCoordinator::finish() {
    co_await platform::MainActor::isolated();
    std::optional<SignUpInfo> info;
    try {
        info.emplace(context);
    } catch (const PartialModel<SignUpInfo>::PartialError&) {
        co_return;
    }
    std::optional<UserAuthenticationData> authData;
    std::exception_ptr failure;
    try {
        auto signingUp = interactor_->signUp(provider_, info->userName, info->pronoun);
        authData = co_await std::move(signingUp);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        errorToast = authErrorToast(failure);
        co_return;
    }
    Analytics::track(AuthAnalyticsEventsFactory::pronounSet(info->pronoun));
    Analytics::track("User account set",
                     {{"first name", info->userName}, {"auth", authAnalyticsName(authData->authType)}});
    if (output && output->onFinish) {
        auto finishing = output->onFinish(*authData);
        co_await std::move(finishing);
    }
}

std::string authAnalyticsName(const UserAuthenticationData::AuthType& authType) {
    if (const auto* firebase = std::get_if<UserAuthenticationData::Firebase>(&authType))
        return firebase->provider == ExternalAuthType::apple ? "apple" : "google";
    if (std::holds_alternative<UserAuthenticationData::Basic>(authType)) return "email";
    return "token";
}

}  // namespace mirevan
