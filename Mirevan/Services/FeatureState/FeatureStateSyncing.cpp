#include <Mirevan/Services/FeatureState/FeatureStateSyncing.h>

#include <Logger/Logger.h>
#include <MirevanApi/MirevanApiRequest.h>
#include <Networking/ApiClientProtocol.h>

namespace mirevan {
namespace {

struct UpdateFeatureStateRequest final : MirevanApiRequest<EmptyResponse> {
    explicit UpdateFeatureStateRequest(FeatureState state) : state(std::move(state)) {}
    std::string path() const override { return "feature_state"; }
    HttpMethod method() const override { return HttpMethod::put(); }
    HttpBodyPtr body() const override { return makeApiJsonBody(state); }

    FeatureState state;
};

platform::Task<void> sendState(std::shared_ptr<ApiClientProtocol> apiClient, FeatureState state) {
    try {
        co_await apiClient->send(UpdateFeatureStateRequest(std::move(state)));
    } catch (const std::exception& error) {
        LogError(std::string("Failed to update feature state: ") + error.what());
    }
}

}  // namespace

ApiFeatureStateSync::ApiFeatureStateSync(std::shared_ptr<ApiClientProtocol> apiClient)
    : apiClient_(std::move(apiClient)) {}

void ApiFeatureStateSync::send(const FeatureState& state) {
    sendState(apiClient_, state).detach();
}

}  // namespace mirevan
