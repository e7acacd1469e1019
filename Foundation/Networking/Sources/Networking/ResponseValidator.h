#pragma once

#include <Networking/HttpResponse.h>

#include <Runtime/Error.h>

#include <cstdint>

namespace mirevan {

class ResponseValidator {
public:
    virtual ~ResponseValidator() = default;
    // Throws when the answer is not acceptable.
    virtual void validate(const HttpResponse& response) const = 0;
};

// Accepts 200 to 399.
class StatusCodeValidator final : public ResponseValidator {
public:
    class StatusCodeError : public platform::Error {
    public:
        explicit StatusCodeError(std::int64_t code);
        std::int64_t code;
    };

    void validate(const HttpResponse& response) const override;
};

// The platform's phrase for an HTTP status code ("not found", "internal server error", ...).
std::string localizedStringForStatusCode(std::int64_t code);

}  // namespace mirevan
