#pragma once

#include <MirevanApi/ApiDateFormat.h>
#include <MirevanApi/ApiError.h>

#include <Networking/ResponseValidator.h>

#include <exception>
#include <memory>

namespace mirevan {

// The error an answer describes, or none when its body is not an error body.
class ApiResponseErrorDecoding {
public:
    virtual ~ApiResponseErrorDecoding() = default;
    virtual std::exception_ptr decode(const HttpResponse& response) const = 0;
};

template <class E>
class ApiResponseErrorDecoder final : public ApiResponseErrorDecoding {
public:
    explicit ApiResponseErrorDecoder(
        std::shared_ptr<const DataDecoder<E>> dataDecoder = makeApiDataDecoder<E>())
        : dataDecoder(std::move(dataDecoder)) {}

    std::exception_ptr decode(const HttpResponse& response) const override {
        try {
            return std::make_exception_ptr(dataDecoder->decode(response.data));
        } catch (...) {
            return nullptr;
        }
    }

    std::shared_ptr<const DataDecoder<E>> dataDecoder;
};

// 200–399 pass; 400–499 fail with the decoded error body (or the status); the rest with the status.
class ApiResponseValidator final : public ResponseValidator {
public:
    explicit ApiResponseValidator(std::shared_ptr<const ApiResponseErrorDecoding> errorDecoder)
        : errorDecoder(std::move(errorDecoder)) {}

    void validate(const HttpResponse& response) const override;

    template <class E = ApiError<>>
    static std::shared_ptr<const ApiResponseValidator> make() {
        return std::make_shared<ApiResponseValidator>(std::make_shared<ApiResponseErrorDecoder<E>>());
    }

    std::shared_ptr<const ApiResponseErrorDecoding> errorDecoder;
};

}  // namespace mirevan
