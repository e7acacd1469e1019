#pragma once

#include <Networking/DataCoding.h>
#include <Networking/RequestExecutor.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace mirevan {

// A canned answer a request can carry instead of going to the network. It answers every request
// alike, after `delay` seconds (a cancelled wait answers early).
class StubExecutor final : public RequestExecutor {
public:
    std::function<platform::Data()> dataProvider = [] { return platform::Data(); };
    // Seconds; negative or non-finite delays count as 0.
    double delay = 0;
    std::int64_t statusCode = 200;
    std::exception_ptr error;

    platform::Task<HttpResponse> execute() override;

    StubExecutor withDelay(double seconds) const;
    StubExecutor withError(std::exception_ptr failure) const;
    template <class E>
    StubExecutor withError(E failure) const {
        return withError(std::make_exception_ptr(std::move(failure)));
    }
    StubExecutor withStatusCode(std::int64_t code) const;
    StubExecutor withData(platform::Data data) const;
    template <class T>
    StubExecutor withJson(T value, std::shared_ptr<const DataEncoder> encoder) const {
        StubExecutor copy = *this;
        copy.dataProvider = [value = std::move(value), encoder] { return encoder->encode(value); };
        return copy;
    }
};

}  // namespace mirevan
