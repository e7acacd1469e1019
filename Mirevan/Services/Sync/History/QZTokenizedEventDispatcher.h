#pragma once

#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Core/CodingError.h>
#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/Never.h>
#include <Reactive/Signal.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/Guard.h>

#include <memory>
#include <string>
#include <utility>

namespace mirevan {

namespace tokenized {
// `parameters` (an object, or none) with `additional` laid over it.
platform::JSONValue requestPayload(const platform::JSONValue* parameters,
                                   const platform::JSONValue& additional);
// The one owner under which the socket handler of `eventName` is registered, so that the newest
// dispatcher of an event replaces the handler of the one before.
const std::shared_ptr<const void>& handlerOwner(const std::string& eventName);
void logUnsolicitedMappingFailure(const std::string& eventName);
void logAnswerMappingFailure(const platform::JSONValue& payload, const platform::ErrorObject& error);
}  // namespace tokenized

// A request and answer over the socket: the client sends the event, and the server answers with an
// event of the same name carrying the request's token. A subclass names the event and the fixed
// parameters; `Response` maps an answer payload with `static Response fromJSON(const JSONValue&)`,
// which throws (a platform::ErrorObject, or the coding layer's decoding error) when the payload does not
// map. Answers that come without a
// request of ours are published on `serverPushedEvents`. Main thread only.
template <class Response>
class QZTokenizedEventDispatcher : public std::enable_shared_from_this<QZTokenizedEventDispatcher<Response>> {
public:
    using ResponsePtr = std::shared_ptr<const Response>;
    using Load = platform::SignalProducer<ResponsePtr, platform::ErrorObject>;

    virtual ~QZTokenizedEventDispatcher() = default;

    virtual std::string eventName() const = 0;
    // Merged into every request's payload.
    virtual platform::JSONValue additionalEventParameters() const = 0;

    // Sends the event at once (it waits in the socket queue until the session has started) and
    // delivers the mapped answer, or fails with the server's error or the mapping error. Replayed.
    Load loadWithParameters(const platform::JSONValue* parameters = nullptr) const {
        const auto name = eventName();
        return socketClient_
            ->sendEventSignal(name, tokenized::requestPayload(parameters, additionalEventParameters()))
            .flatMap(
                platform::FlattenStrategy::concat,
                [](const QZSocketClient::Payload& payload) {
                    if (!payload) return Load::value(nullptr);
                    try {
                        return Load::value(std::make_shared<const Response>(Response::fromJSON(*payload)));
                    } catch (const platform::ErrorObject& error) {
                        tokenized::logAnswerMappingFailure(*payload, error);
                        return Load::error(error);
                    } catch (const platform::DecodingError& error) {
                        // A mapping through the coding layer: the load ends with its decoding error.
                        const QZMappingError mappingError(error.description());
                        tokenized::logAnswerMappingFailure(*payload, mappingError);
                        return Load::error(mappingError);
                    }
                })
            .replay();
    }

    platform::Signal<ResponsePtr, platform::Never> serverPushedEvents() const { return serverPushed_.first; }

protected:
    explicit QZTokenizedEventDispatcher(std::shared_ptr<QZSocketClient> socketClient)
        : socketClient_(std::move(socketClient)),
          serverPushed_(platform::Signal<ResponsePtr, platform::Never>::pipe()) {}

    // Registers the handler of the event; call once the object is owned by a shared pointer.
    void wakeUp() {
        const auto name = eventName();
        socketClient_->addHandlerToEventNamed(
            name, tokenized::handlerOwner(name),
            platform::guard(
                std::weak_ptr<const QZTokenizedEventDispatcher>(this->weak_from_this()),
                [name](const QZTokenizedEventDispatcher& self, const platform::JSONValue& payload) {
                    try {
                        self.serverPushed_.second.send(
                            std::make_shared<const Response>(Response::fromJSON(payload)));
                    } catch (const std::exception&) {
                        tokenized::logUnsolicitedMappingFailure(name);
                    }
                }));
    }

    std::shared_ptr<QZSocketClient> socketClient_;

private:
    std::pair<platform::Signal<ResponsePtr, platform::Never>,
              platform::Observer<ResponsePtr, platform::Never>>
        serverPushed_;
};

}  // namespace mirevan
