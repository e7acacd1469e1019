#include <Mirevan/Services/DialogVersion/DialogVersionApi.h>
#include <Mirevan/Services/DialogVersion/DialogVersionService.h>
#include <Networking/ApiClientProtocol.h>
#include <Networking/NetworkRetryConditions.h>

namespace mirevan {

DialogVersionService::DialogVersionService(std::shared_ptr<ApiClientProtocol> apiClient)
    : apiClient_(std::move(apiClient)) {}

platform::Task<std::vector<DialogVersion>> DialogVersionService::versions() {
    auto self = shared_from_this();
    co_await isolated();
    if (versionsCache_) co_return *versionsCache_;

    std::vector<DialogVersionApi::VersionDTO> dtos =
        co_await apiClient_->send(DialogVersionApi::GetVersionsList{}, RetryTask::Strategy::defaultStrategy(),
                                  networkDefaultRetryCondition());
    co_await isolated();
    std::vector<DialogVersion> versions;
    versions.reserve(dtos.size());
    for (auto& dto : dtos)
        versions.push_back({Identifier<DialogVersion>(std::move(dto.id)), std::move(dto.name)});
    versionsCache_ = versions;
    co_return versions;
}

platform::Task<void> DialogVersionService::setVersion(std::string id) {
    auto self = shared_from_this();
    co_await isolated();
    co_await apiClient_->send(DialogVersionApi::SetVersion(std::move(id)),
                              RetryTask::Strategy::defaultStrategy(), networkDefaultRetryCondition());
}

}  // namespace mirevan
