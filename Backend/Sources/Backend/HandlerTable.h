#pragma once

#include "Backend/Request.h"
#include "Backend/Response.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace mirevan::backend {

// The backend's REST routes: (method, path) to a handler. A path without a leading '/' is taken
// below the API root "/api/mobile/1.5/"; one with a leading '/' stands as it is. Unknown routes
// answer 404 with an API error body. Safe to change while the server runs.
class HandlerTable {
public:
    using Handler = std::function<Response(const Request&)>;

    static constexpr const char* apiRoot = "/api/mobile/1.5/";

    HandlerTable() = default;
    HandlerTable(const HandlerTable& other);
    HandlerTable& operator=(const HandlerTable& other);

    HandlerTable& on(std::string method, const std::string& path, Handler handler);
    // Answers `request` from the table (called on the server's thread).
    Response answer(const Request& request) const;

    static std::string absolutePath(const std::string& path);

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
};

}  // namespace mirevan::backend
