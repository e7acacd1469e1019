#pragma once

#include <Mirevan/Services/DialogVersion/DialogVersion.h>
#include <Runtime/Actor.h>
#include <Runtime/Task.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class ApiClientProtocol;

class DialogVersionInteracting {
public:
    virtual ~DialogVersionInteracting() = default;
    virtual platform::Task<std::vector<DialogVersion>> versions() = 0;
    virtual platform::Task<void> setVersion(std::string id) = 0;
};

// Loads the offered dialog versions once (the first successful list is kept for the life of the
// service) and switches the user's bot to a chosen one. Both requests retry 5xx answers and lost
// connections up to 10 times with Fibonacci back-off; other errors reach the caller at once.
class DialogVersionService final : public DialogVersionInteracting,
                                   public platform::Actor,
                                   public std::enable_shared_from_this<DialogVersionService> {
public:
    explicit DialogVersionService(std::shared_ptr<ApiClientProtocol> apiClient);

    platform::Task<std::vector<DialogVersion>> versions() override;
    platform::Task<void> setVersion(std::string id) override;

private:
    std::shared_ptr<ApiClientProtocol> apiClient_;
    std::optional<std::vector<DialogVersion>> versionsCache_;
};

}  // namespace mirevan
