#pragma once

#include <Utilities/PublisherOperators.h>
#include <Utilities/SideEffectPublisher.h>

#include <Core/ErrorObject.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Event.h>
#include <Reactive/SignalProducer.h>

#include <memory>
#include <optional>
#include <string_view>

namespace mirevan {

// The domain of errors made for object-layer signals that failed without an error.
inline constexpr std::string_view kObjectLayerSignalErrorDomain = "com.mirevan.ObjectLayerSignal";

// The object layer's signal as a publisher: nothing happens until a subscriber asks for values;
// each subscription starts the signal anew and ending it disposes the signal's subscription. A
// failure without an error becomes an error with code -1.
template <class T>
platform::AnyPublisher<std::optional<T>, AnyError> asProducer(
    platform::SignalProducer<std::optional<T>, AnyError> signal) {
    using Effect = Publishers::SideEffect<std::optional<T>, AnyError>;
    return Effect::erasedPublisher([signal](typename Effect::Observer observer,
                                            std::shared_ptr<typename Effect::Lifetime> lifetime) {
        auto disposable = signal.start([observer](platform::Event<std::optional<T>, AnyError> event) {
            switch (event.kind()) {
                case platform::Event<std::optional<T>, AnyError>::Kind::value:
                    observer.sendNext(event.get());
                    break;
                case platform::Event<std::optional<T>, AnyError>::Kind::failed:
                    observer.sendError(event.error() ? event.error()
                                                     : std::make_exception_ptr(platform::ErrorObject(
                                                           std::string(kObjectLayerSignalErrorDomain), -1)));
                    break;
                case platform::Event<std::optional<T>, AnyError>::Kind::completed:
                    observer.sendCompleted();
                    break;
                case platform::Event<std::optional<T>, AnyError>::Kind::interrupted:
                    break;
            }
        });
        lifetime->setOnCancel([disposable] { disposable->dispose(); });
    });
}

}  // namespace mirevan
