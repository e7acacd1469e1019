#pragma once

#include <Networking/HttpResponse.h>

#include <Runtime/Task.h>

namespace mirevan {

// Performs one transfer.
class RequestExecutor {
public:
    virtual ~RequestExecutor() = default;
    virtual platform::Task<HttpResponse> execute() = 0;
};

}  // namespace mirevan
