#pragma once

#include <Mirevan/GeneralEntities/Auth/UserCredsFieldVM.h>

#include <MirevanUIKit/Toast.h>
#include <Reactive/Published.h>

#include <exception>
#include <memory>
#include <string>

namespace mirevan {

// The text a person is shown for an error: the server's message, the connection note for a lost
// connection, else "Something went wrong".
std::string userFacingMessage(std::exception_ptr error);

// The auth flow's error toast: the error's user-facing message at the top for 3 seconds, dismissible by
// gestures, with the warning haptic.
std::shared_ptr<ToastViewModel> authErrorToast(std::exception_ptr error);

// How the e-mail screens show a failure: the failure haptic at once; a UserCredsError's reasons
// under their fields (no toast); any other error as a top toast of its user-facing message for
// 3 seconds, dismissible by gestures, with the warning haptic.
void showCredsFailure(std::exception_ptr error, platform::Published<EmailAuthCredsVM>& credsVM,
                      platform::Published<std::shared_ptr<ToastViewModel>>& errorToast);

}  // namespace mirevan
