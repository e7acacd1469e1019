#include "Backend/HandlerTable.h"

namespace mirevan::backend {

HandlerTable::HandlerTable(const HandlerTable& other) {
    std::lock_guard lock(other.mutex_);
    routes_ = other.routes_;
}

HandlerTable& HandlerTable::operator=(const HandlerTable& other) {
    if (this == &other) return *this;
    std::scoped_lock lock(mutex_, other.mutex_);
    routes_ = other.routes_;
    return *this;
}

std::string HandlerTable::absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return apiRoot + path;
}

HandlerTable& HandlerTable::on(std::string method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{std::move(method), absolutePath(path)}] = std::move(handler);
    return *this;
}

Response HandlerTable::answer(const Request& request) const {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto found = routes_.find({request.method, request.path});
        if (found != routes_.end()) handler = found->second;
    }
    if (!handler) {
        return Response::json(404, R"({"error_message":"Not found","error_title":"Not found",)"
                                   R"("technical_message":"no route for )" +
                                       request.method + " " + request.path + R"(","error_code":404})");
    }
    return handler(request);
}

}  // namespace mirevan::backend
