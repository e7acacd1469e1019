#include <Services/IdentityApp.h>
#include <Services/ProviderCredentialFetch.h>

#include <Net/URLSession.h>
#include <Runtime/DispatchQueue.h>

namespace platform::services {

void fetchProviderCredential(
    const std::string& path, const std::string& body,
    std::function<void(std::optional<std::string>, std::optional<ErrorObject>)> completion) {
    const auto service = IdentityApp::providerServiceURL();
    if (!service) {
        DispatchQueue::main()->async([completion = std::move(completion)] {
            completion(
                std::nullopt,
                ErrorObject("IdentityProviderErrorDomain", 1,
                            {{std::string(kLocalizedDescriptionKey), "No identity service is configured"}}));
        });
        return;
    }
    net::URLRequest request(service->appendingPathComponent(path));
    request.httpMethod = "POST";
    request.setValue("application/json", "Content-Type");
    request.httpBody = Data(body);
    auto task = net::URLSession::shared()->dataTask(
        std::move(request), [completion = std::move(completion)](net::URLSessionTaskResult result) {
            std::optional<std::string> answer;
            std::optional<ErrorObject> error = result.error;
            const auto status = result.response ? result.response->statusCode : 0;
            if (!error && status != 200)
                error = ErrorObject(
                    "IdentityProviderErrorDomain", status,
                    {{std::string(kLocalizedDescriptionKey),
                      "The identity service refused the sign-in (" + std::to_string(status) + ")"}});
            if (!error) answer = std::string(result.data.bytes().begin(), result.data.bytes().end());
            DispatchQueue::main()->async([completion, answer, error] { completion(answer, error); });
        });
    task->resume();
}

}  // namespace platform::services
