#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Auth/UserNameSetupViewModel.h>

#include <Runtime/Actor.h>

namespace mirevan {

UserNameSetupViewModel::UserNameSetupViewModel(std::shared_ptr<UserCredsValidating> inputValidator,
                                               std::optional<std::string> name)
    : userName(this, name.value_or("")), inputValidator_(std::move(inputValidator)) {}

platform::Task<void> UserNameSetupViewModel::submit() {
    co_await platform::MainActor::isolated();
    const std::string name = userName.value();
    std::exception_ptr failure;
    try {
        auto checking = inputValidator_->validate({{UserCredsType::name, name}});
        co_await std::move(checking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (output && output->onContinue) {
            auto continuing = output->onContinue(name);
            co_await std::move(continuing);
        }
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const UserCredsError& error) {
        const auto reason = error.reasonByType.find(UserCredsType::name);
        if (reason != error.reasonByType.end())
            validationError = reason->second;
        else
            errorToast = authErrorToast(failure);
        if (output && output->onValidationError) output->onValidationError(error);
    } catch (...) {
        errorToast = authErrorToast(failure);
    }
}

}  // namespace mirevan
