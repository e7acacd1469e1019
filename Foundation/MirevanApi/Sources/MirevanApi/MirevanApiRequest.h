#pragma once

#include <MirevanApi/ApiDateFormat.h>
#include <MirevanApi/ApiResponseValidator.h>

#include <Networking/ApiRequest.h>
#include <Networking/MultipartForm.h>

namespace mirevan {

// The base of the application's REST requests: the API's validator (decoding `Error`, the
// API's error body by default) and the API's JSON decoder with its date format.
template <class R, class Error = ApiError<>>
class MirevanApiRequest : public ApiRequest<R> {
public:
    std::shared_ptr<const ResponseValidator> responseValidator() const override {
        return ApiResponseValidator::make<Error>();
    }
    std::shared_ptr<const DataDecoder<R>> responseDecoder() const override { return makeApiDataDecoder<R>(); }
};

// A JSON body written with the API's date format.
template <class T>
HttpBodyPtr makeApiJsonBody(T value) {
    return std::make_shared<JsonBody<T>>(std::move(value), makeApiDataEncoder());
}

template <class T>
MultipartForm::Part apiJsonPart(std::string name, T value) {
    return MultipartForm::Part::json(std::move(name), std::move(value), makeApiDataEncoder());
}

template <class T>
StubExecutor stubWithApiJson(const StubExecutor& stub, T value) {
    return stub.withJson(std::move(value), makeApiDataEncoder());
}

}  // namespace mirevan
