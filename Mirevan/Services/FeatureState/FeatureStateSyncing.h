#pragma once

#include <Mirevan/Services/FeatureState/FeatureState.h>

#include <memory>

namespace mirevan {

class ApiClientProtocol;

// Where a changed feature state goes: the server.
class FeatureStateSyncing {
public:
    virtual ~FeatureStateSyncing() = default;
    // Returns at once; a failure is logged by the implementation.
    virtual void send(const FeatureState& state) = 0;
};

// Sends the state with PUT "feature_state" through the API client.
class ApiFeatureStateSync final : public FeatureStateSyncing {
public:
    explicit ApiFeatureStateSync(std::shared_ptr<ApiClientProtocol> apiClient);
    void send(const FeatureState& state) override;

private:
    std::shared_ptr<ApiClientProtocol> apiClient_;
};

}  // namespace mirevan
