#include <Networking/StubExecutor.h>

#include <Runtime/Sleep.h>

#include <cmath>

namespace mirevan {

platform::Task<HttpResponse> StubExecutor::execute() {
    const double seconds = std::isfinite(delay) && delay > 0 ? delay : 0;
    if (seconds > 0) {
        try {
            co_await platform::sleep(seconds);
        } catch (const platform::CancellationError&) {
        }
    }
    if (error) std::rethrow_exception(error);
    co_return HttpResponse{statusCode, {}, dataProvider()};
}

StubExecutor StubExecutor::withDelay(double seconds) const {
    auto copy = *this;
    copy.delay = seconds;
    return copy;
}
StubExecutor StubExecutor::withError(std::exception_ptr failure) const {
    auto copy = *this;
    copy.error = std::move(failure);
    return copy;
}
StubExecutor StubExecutor::withStatusCode(std::int64_t code) const {
    auto copy = *this;
    copy.statusCode = code;
    return copy;
}
StubExecutor StubExecutor::withData(platform::Data data) const {
    auto copy = *this;
    copy.dataProvider = [data = std::move(data)] { return data; };
    return copy;
}

}  // namespace mirevan
