#include "Backend/Response.h"

#include "Backend/Request.h"

#include <algorithm>
#include <cctype>

namespace mirevan::backend {

std::optional<std::string> Request::header(std::string name) const {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    auto found = headers.find(name);
    if (found == headers.end()) return std::nullopt;
    return found->second;
}

Response Response::json(int status, std::string body) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    return response;
}

Response Response::text(int status, std::string body) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return response;
}

Response Response::empty(int status) {
    Response response;
    response.status = status;
    return response;
}

Response Response::stall() {
    Response response;
    response.kind = Kind::stall;
    return response;
}

Response Response::drop() {
    Response response;
    response.kind = Kind::drop;
    return response;
}

Response& Response::header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

}  // namespace mirevan::backend
