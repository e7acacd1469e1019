#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>

#include <Mirevan/Services/Application/Localized.h>

#include <Core/ErrorObject.h>
#include <MirevanApi/ApiError.h>
#include <MirevanUIKit/HapticController.h>

namespace mirevan {

std::string userFacingMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError<>& apiError) {
        if (apiError.message && !apiError.message->empty()) return *apiError.message;
    } catch (const platform::ErrorObject& object) {
        if (object.domain() == platform::kURLErrorDomain)
            return localized("subscription_screen_alert_connection_error_note");
    } catch (...) {
    }
    return localized("something_went_wrong");
}

std::shared_ptr<ToastViewModel> authErrorToast(std::exception_ptr error) {
    return std::make_shared<ToastViewModel>(userFacingMessage(error), ToastPosition::top,
                                            ToastDuration::temporary(3), true, HapticEvent::warning(), [] {});
}

void showCredsFailure(std::exception_ptr error, platform::Published<EmailAuthCredsVM>& credsVM,
                      platform::Published<std::shared_ptr<ToastViewModel>>& errorToast) {
    HapticController::shared().play(HapticEvent::failure());
    try {
        std::rethrow_exception(error);
    } catch (const UserCredsError& credsError) {
        if (credsError.reasonByType.empty()) return;
        EmailAuthCredsVM fields = credsVM.value();
        fields.applyReasons(credsError.reasonByType);
        credsVM = fields;
    } catch (...) {
        errorToast = authErrorToast(error);
    }
}

}  // namespace mirevan
