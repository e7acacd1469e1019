#pragma once

#include <Mirevan/Networking/QZHTTPClient.h>

#include <Reactive/Disposable.h>
#include <Reactive/Lifetime.h>
#include <Reactive/Observer.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>

#include <exception>
#include <functional>
#include <memory>

namespace mirevan {

// Runs the object layer's REST requests as signal producers of wire records: the answer is parsed
// off the main thread, on a queue of its own per load.
class NetworkLoader {
public:
    class ServiceError : public platform::Error {
    public:
        enum class Kind { networkError, encodingError };

        static ServiceError networkError(std::exception_ptr underlying);
        static ServiceError encodingError();

        Kind kind() const { return kind_; }
        // The request's failure (networkError).
        const std::exception_ptr& underlying() const { return underlying_; }

    private:
        ServiceError(Kind kind, std::exception_ptr underlying, std::string message);
        Kind kind_;
        std::exception_ptr underlying_;
    };

    using Request = std::function<QZHTTPSignal(QZHTTPClient&)>;
    template <class T>
    using Parse = std::function<T(const QZHTTPResult&)>;

    explicit NetworkLoader(std::shared_ptr<QZHTTPClient> httpClient) : httpClient_(std::move(httpClient)) {}

    const std::shared_ptr<QZHTTPClient>& httpClient() const { return httpClient_; }

    // The request's answer parsed into a T. A failed request ends with ServiceError::networkError,
    // a failed parse with the parser's error.
    template <class T>
    platform::SignalProducer<T, std::exception_ptr> producer(const Request& request, Parse<T> parse) const {
        auto signal = request(*httpClient_)
                          .mapError([](platform::ErrorObject error) {
                              return std::make_exception_ptr(
                                  ServiceError::networkError(std::make_exception_ptr(std::move(error))));
                          })
                          .observeOn(loadScheduler());
        return signal.flatMap(platform::FlattenStrategy::concat, [parse](const QZHTTPResult& result) {
            try {
                return platform::SignalProducer<T, std::exception_ptr>::value(parse(result));
            } catch (...) {
                return platform::SignalProducer<T, std::exception_ptr>::error(std::current_exception());
            }
        });
    }

    // Starts the load with `observer`; the run ends with `lifetime`.
    template <class T>
    void load(const Request& request, Parse<T> parse, platform::Observer<T, std::exception_ptr> observer,
              platform::Lifetime lifetime) const {
        auto running = producer<T>(request, std::move(parse));
        lifetime += running.start(std::move(observer));
        // Operators hold their upstream only through the producer: keep it while the load runs.
        lifetime += platform::AnyDisposable::make([running] {});
    }

private:
    static std::shared_ptr<platform::Scheduler> loadScheduler() {
        return platform::Scheduler::queue(
            std::make_shared<platform::DispatchQueue>("app.mirevan.NetworkLoader"));
    }

    std::shared_ptr<QZHTTPClient> httpClient_;
};

}  // namespace mirevan
