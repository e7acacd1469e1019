#include <Services/GoogleSignIn.h>
#include <Services/ProviderCredentialFetch.h>
#include <Services/SignInSheet.h>

#include <UI/Kit/Controllers/UIViewController.h>

#include <nlohmann/json.hpp>

namespace platform::services {

namespace {

ErrorObject googleSignInError(std::int64_t code, std::string description) {
    return ErrorObject(GoogleSignIn::errorDomain, code,
                       {{std::string(kLocalizedDescriptionKey), std::move(description)}});
}

std::optional<std::string> googleText(const nlohmann::json& object, const char* key) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

GoogleSignIn& GoogleSignIn::shared() {
    static GoogleSignIn instance;
    return instance;
}

void GoogleSignIn::signIn(const GoogleSignInConfiguration& configuration, ui::UIViewController& presenting,
                          Completion completion) {
    SignInSheet::ask(
        "Sign in with Google", presenting.view().get(),
        [clientID = configuration.clientID,
         completion = std::move(completion)](std::optional<std::string> email) {
            if (!email)
                return completion(std::nullopt,
                                  googleSignInError(canceled, "The user canceled the sign-in flow."));
            const nlohmann::json body = {{"email", *email}, {"client_id", clientID}};
            fetchProviderCredential("google/authorize", body.dump(),
                                    [email = *email, completion](std::optional<std::string> answer,
                                                                 std::optional<ErrorObject> error) {
                                        if (error)
                                            return completion(
                                                std::nullopt,
                                                googleSignInError(unknown, error->localizedDescription()));
                                        const auto parsed = nlohmann::json::parse(*answer, nullptr, false);
                                        completion(GoogleSignInUser{email, googleText(parsed, "id_token"),
                                                                    googleText(parsed, "access_token")},
                                                   std::nullopt);
                                    });
        });
}

}  // namespace platform::services
