#pragma once

#include <Networking/HttpResponse.h>

#include <exception>
#include <optional>

namespace mirevan {

// The outcome of one transfer: a response or the error it failed with.
class HttpResult {
public:
    HttpResult(HttpResponse response) : response_(std::move(response)) {}
    HttpResult(std::exception_ptr error) : error_(std::move(error)) {}

    bool isSuccess() const { return response_.has_value(); }
    const HttpResponse* response() const { return response_ ? &*response_ : nullptr; }
    const std::exception_ptr& error() const { return error_; }
    // The response, or the error thrown.
    HttpResponse get() const& {
        if (!response_) std::rethrow_exception(error_);
        return *response_;
    }

private:
    std::optional<HttpResponse> response_;
    std::exception_ptr error_;
};

}  // namespace mirevan
