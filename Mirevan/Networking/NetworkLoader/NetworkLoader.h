#pragma once

#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>
#include <Mirevan/Networking/QZHTTPClient.h>

#include <Core/Data.h>
#include <Core/JSONEncoder.h>
#include <Reactive/Disposable.h>
#include <Reactive/Lifetime.h>
#include <Reactive/Never.h>
#include <Reactive/Observer.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/Error.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace mirevan {

// Runs the object layer's REST requests as signal producers of wire records. A producer does nothing
// until it is started and issues its request once per start; the answer is parsed off the main
// thread, on the loader's serial parse queue, and every event reaches the observer on the main thread.
// Disposing a started producer drops the request's subscription, so an answer that comes later reaches
// nobody.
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

    template <class T>
    using Producer = platform::SignalProducer<T, std::exception_ptr>;
    using Request = std::function<QZHTTPSignal(QZHTTPClient&)>;
    template <class T>
    using Parser = std::function<T(const QZHTTPResult&)>;
    using Validator = std::function<void(const QZHTTPResult&)>;
    using ObjectRequest = std::function<QZHTTPSignal(QZHTTPClient&, const platform::JSONValue&)>;
    using DataRequest = std::function<QZHTTPSignal(QZHTTPClient&, const platform::Data&)>;

    explicit NetworkLoader(std::shared_ptr<QZHTTPClient> httpClient) : httpClient_(std::move(httpClient)) {}

    const std::shared_ptr<QZHTTPClient>& httpClient() const { return httpClient_; }

    // The request's answer passed through `parser`. A failed request ends with
    // ServiceError::networkError (the parser is not called), a throwing parser with its error.
    template <class T>
    Producer<T> load(Request request, Parser<T> parser) const {
        auto client = httpClient_;
        Producer<T> parsed([client, request = std::move(request), parser = std::move(parser)](
                               platform::Observer<T, std::exception_ptr> observer,
                               platform::Lifetime lifetime) {
            auto run =
                request(*client)
                    .mapError([](platform::ErrorObject error) { return networkFailure(std::move(error)); })
                    .observeOn(parseScheduler())
                    .flatMap(platform::FlattenStrategy::concat, [parser](const QZHTTPResult& answer) {
                        try {
                            return Producer<T>::value(parser(answer));
                        } catch (...) {
                            return Producer<T>::error(std::current_exception());
                        }
                    });
            lifetime += run.start(std::move(observer));
            // Operators reach their upstream only through the producer: keep it while the load runs.
            lifetime += platform::AnyDisposable::make([run] {});
        });
        return parsed.observeOn(platform::Scheduler::main());
    }

    // Sends `body` encoded as a JSON object (server dates in the server format) and parses the
    // answer. A body that does not encode to an object ends with ServiceError::encodingError.
    template <class Body, class T>
    Producer<T> sendJSONObject(Body body, ObjectRequest request, Parser<T> parser) const {
        NetworkLoader loader = *this;
        Producer<T> sent([loader, body = std::move(body), request = std::move(request),
                          parser = std::move(parser)](platform::Observer<T, std::exception_ptr> observer,
                                                      platform::Lifetime lifetime) {
            std::shared_ptr<const platform::JSONDocument> object;
            try {
                object = std::make_shared<const platform::JSONDocument>(bodyEncoder().encodeToDocument(body));
            } catch (...) {
            }
            if (!object || !isObject(*object)) return observer.sendFailed(encodingFailure());
            auto inner = loader.load<T>(
                [request, object](QZHTTPClient& client) { return request(client, object->root()); }, parser);
            lifetime += inner.start(std::move(observer));
            lifetime += platform::AnyDisposable::make([inner] {});
        });
        return sent.startOn(sendScheduler()).observeOn(platform::Scheduler::main());
    }

    // Sends `body` as UTF-8 JSON data; `validator` checks the answer (NetworkParser::parseOK as a
    // rule). One empty value, then completion, when the answer passes.
    template <class Body>
    Producer<platform::Void> sendJSONData(Body body, DataRequest request, Validator validator) const {
        NetworkLoader loader = *this;
        Producer<platform::Void> sent([loader, body = std::move(body), request = std::move(request),
                                       validator = std::move(validator)](
                                          platform::Observer<platform::Void, std::exception_ptr> observer,
                                          platform::Lifetime lifetime) {
            std::optional<platform::Data> data;
            try {
                data = bodyEncoder().encode(body);
            } catch (...) {
            }
            if (!data) return observer.sendFailed(encodingFailure());
            auto inner = loader.load<platform::Void>(
                [request, data = std::move(*data)](QZHTTPClient& client) { return request(client, data); },
                [validator](const QZHTTPResult& answer) {
                    validator(answer);
                    return platform::Void{};
                });
            lifetime += inner.start(std::move(observer));
            lifetime += platform::AnyDisposable::make([inner] {});
        });
        return sent.startOn(sendScheduler()).observeOn(platform::Scheduler::main());
    }

    // The name callers outside the loader use for NetworkParser::parseJSON.
    template <class T>
    static T parseJSON(const std::optional<QZResponseObject>& json,
                       std::optional<std::string_view> key = std::nullopt,
                       const std::function<void(platform::JSONDecoder&)>& decoderSetupCallback = nullptr) {
        return NetworkParser::parseJSON<T>(json, key, decoderSetupCallback);
    }

private:
    static std::exception_ptr networkFailure(platform::ErrorObject error);
    static std::exception_ptr encodingFailure();
    static bool isObject(const platform::JSONDocument& document);
    static platform::JSONEncoder bodyEncoder();
    static std::shared_ptr<platform::Scheduler> parseScheduler();
    static std::shared_ptr<platform::Scheduler> sendScheduler();

    std::shared_ptr<QZHTTPClient> httpClient_;
};

}  // namespace mirevan
