#pragma once

#include <Networking/DataCoding.h>
#include <Networking/HttpBody.h>
#include <Networking/HttpMethod.h>
#include <Networking/NetworkRequestOptions.h>
#include <Networking/RequestExecutor.h>
#include <Networking/ResponseValidator.h>
#include <Networking/StubExecutor.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// One REST endpoint as a value, seen without its response type. Requests of the application
// derive from MirevanApiRequest, which supplies the API's validator and decoder.
class ApiRequestBase {
public:
    virtual ~ApiRequestBase() = default;
    // Below the API prefix, without a leading slash.
    virtual std::string path() const = 0;
    virtual HttpMethod method() const { return HttpMethod::get(); }
    virtual std::map<std::string, std::string> queryParameters() const { return {}; }
    virtual HttpHeaders headers() const { return {}; }
    virtual HttpBodyPtr body() const { return nullptr; }
    virtual std::shared_ptr<const ResponseValidator> responseValidator() const = 0;
    virtual std::optional<double> timeout() const { return std::nullopt; }
    virtual NetworkRequestOptions options() const { return {}; }
    virtual std::shared_ptr<RequestExecutor> stubExecutor() const { return nullptr; }
};

template <class R>
class ApiRequest : public ApiRequestBase {
public:
    using Response = R;
    virtual std::shared_ptr<const DataDecoder<R>> responseDecoder() const = 0;
};

// The answer of endpoints whose body is ignored: never decoded.
struct EmptyResponse {
    static EmptyResponse decode(const platform::Decoder&) { return {}; }
    void encode(platform::Encoder& encoder) const { encoder.container(); }
};

// A request that answers `options` and `stubExecutor` from overrides, all else from the wrapped one.
template <class R>
class MutableApiRequest final : public ApiRequest<R> {
public:
    explicit MutableApiRequest(std::shared_ptr<const ApiRequest<R>> wrapped) : wrapped_(std::move(wrapped)) {}

    std::string path() const override { return wrapped_->path(); }
    HttpMethod method() const override { return wrapped_->method(); }
    std::map<std::string, std::string> queryParameters() const override {
        return wrapped_->queryParameters();
    }
    HttpHeaders headers() const override { return wrapped_->headers(); }
    HttpBodyPtr body() const override { return wrapped_->body(); }
    std::shared_ptr<const ResponseValidator> responseValidator() const override {
        return wrapped_->responseValidator();
    }
    std::shared_ptr<const DataDecoder<R>> responseDecoder() const override {
        return wrapped_->responseDecoder();
    }
    std::optional<double> timeout() const override { return wrapped_->timeout(); }
    NetworkRequestOptions options() const override { return options_ ? *options_ : wrapped_->options(); }
    std::shared_ptr<RequestExecutor> stubExecutor() const override {
        return stub_ ? *stub_ : wrapped_->stubExecutor();
    }

    std::optional<NetworkRequestOptions> options_;
    std::optional<std::shared_ptr<RequestExecutor>> stub_;

private:
    std::shared_ptr<const ApiRequest<R>> wrapped_;
};

template <class Req>
MutableApiRequest<typename Req::Response> withOptions(const Req& request, NetworkRequestOptions options) {
    MutableApiRequest<typename Req::Response> wrapped(std::make_shared<const Req>(request));
    wrapped.options_ = options;
    return wrapped;
}

template <class Req>
MutableApiRequest<typename Req::Response> withStub(const Req& request, StubExecutor stub) {
    MutableApiRequest<typename Req::Response> wrapped(std::make_shared<const Req>(request));
    wrapped.stub_ = std::make_shared<StubExecutor>(std::move(stub));
    return wrapped;
}

// Where requests go: scheme, host and the full path of a request.
class ApiEnvironment {
public:
    virtual ~ApiEnvironment() = default;
    virtual std::string scheme() const = 0;
    virtual std::string host() const = 0;
    virtual std::string path(const ApiRequestBase& request) const = 0;
};

}  // namespace mirevan
