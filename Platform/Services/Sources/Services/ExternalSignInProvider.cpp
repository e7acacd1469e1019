#include <Services/ExternalSignInProvider.h>

#include <Core/URLComponents.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform::services {

namespace {
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
}  // namespace

ExternalSignInProvider::ExternalSignInProvider(std::string redirectScheme)
    : redirectScheme_(std::move(redirectScheme)) {}

ExternalSignInProvider& ExternalSignInProvider::google() {
    static auto* provider = new ExternalSignInProvider("com.mirevan.signin.google");
    return *provider;
}

void ExternalSignInProvider::signIn(std::function<void(Outcome)> completion) {
    if (auto replaced = std::exchange(pending_, std::move(completion))) replaced({std::nullopt, "cancelled"});
}

bool ExternalSignInProvider::handle(const URL& url) {
    if (redirectScheme_.empty() || !sameIgnoringCase(url.scheme(), redirectScheme_)) return false;
    Outcome outcome;
    if (auto items = URLComponents(url).queryItems()) {
        for (const auto& item : *items) {
            if (item.name == "code" && !outcome.code) outcome.code = item.value;
            if (item.name == "error" && !outcome.error) outcome.error = item.value.value_or("");
        }
    }
    if (!outcome.code && !outcome.error) outcome.error = "no answer";
    if (outcome.error) outcome.code.reset();
    if (auto completion = std::exchange(pending_, nullptr)) completion(std::move(outcome));
    return true;
}

}  // namespace platform::services
