#pragma once

#include <Networking/ApiRequest.h>

#include <Core/Data.h>
#include <Core/URL.h>
#include <Runtime/Task.h>
#include <Utilities/RetryTask.h>

#include <memory>
#include <type_traits>

namespace mirevan {

// What the features run their requests through.
class ApiClientProtocol {
public:
    virtual ~ApiClientProtocol() = default;
    // Stores the validated answer's body at `destination`.
    virtual platform::Task<void> download(std::shared_ptr<const ApiRequestBase> request,
                                          platform::URL destination) = 0;
    // The validated answer's body.
    virtual platform::Task<platform::Data> data(std::shared_ptr<const ApiRequestBase> request) = 0;

    // The decoded answer; EmptyResponse requests are not decoded at all.
    template <class Req>
    platform::Task<typename Req::Response> send(Req request) {
        return sendShared<typename Req::Response>(std::make_shared<const Req>(std::move(request)));
    }

    // The same, run again as a whole (transfer, validation, decoding) under the retry loop.
    template <class Req>
    platform::Task<typename Req::Response> send(Req request, RetryTask::Strategy strategy,
                                                RetryConditionPtr condition) {
        using R = typename Req::Response;
        std::shared_ptr<const ApiRequest<R>> shared = std::make_shared<const Req>(std::move(request));
        return RetryTask::run<R>(std::move(strategy), std::move(condition),
                                 [this, shared] { return sendShared<R>(shared); });
    }

    platform::Task<platform::Data> data(std::shared_ptr<const ApiRequestBase> request,
                                        RetryTask::Strategy strategy, RetryConditionPtr condition) {
        return RetryTask::run<platform::Data>(std::move(strategy), std::move(condition),
                                              [this, request] { return data(request); });
    }

    template <class R>
    platform::Task<R> sendShared(std::shared_ptr<const ApiRequest<R>> request) {
        auto bytes = co_await data(request);
        if constexpr (std::is_same_v<R, EmptyResponse>) {
            co_return EmptyResponse{};
        } else {
            co_return request->responseDecoder()->decode(bytes);
        }
    }
};

}  // namespace mirevan
