#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>
#include <Mirevan/Networking/NetworkLoader/ServerDateFormatter.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>

#include <nlohmann/json.hpp>

namespace mirevan {

NetworkLoader::ServiceError::ServiceError(Kind kind, std::exception_ptr underlying, std::string message)
    : platform::Error(std::move(message)), kind_(kind), underlying_(std::move(underlying)) {}

NetworkLoader::ServiceError NetworkLoader::ServiceError::networkError(std::exception_ptr underlying) {
    std::string description = "The request failed";
    if (underlying) description += ": " + platform::describe(underlying);
    return ServiceError(Kind::networkError, std::move(underlying), std::move(description));
}

NetworkLoader::ServiceError NetworkLoader::ServiceError::encodingError() {
    return ServiceError(Kind::encodingError, nullptr, "The request could not be encoded");
}

std::exception_ptr NetworkLoader::networkFailure(platform::ErrorObject error) {
    return std::make_exception_ptr(ServiceError::networkError(std::make_exception_ptr(std::move(error))));
}

std::exception_ptr NetworkLoader::encodingFailure() {
    return std::make_exception_ptr(ServiceError::encodingError());
}

bool NetworkLoader::isObject(const platform::JSONDocument& document) {
    return document.root().is_object();
}

platform::JSONEncoder NetworkLoader::bodyEncoder() {
    platform::JSONEncoder encoder;
    encoder.dateEncodingStrategy = platform::DateEncodingStrategy::formatted(serverDateFormatter());
    return encoder;
}

// One serial queue for the parsing of every load, and one for starting the sends, both living as long
// as the process. A queue of its own per load would end its thread when the load's last reference
// goes; on the main thread that join can wait for a delivery still running on the queue, which
// waits for the signal the main thread is holding: the load hangs.
std::shared_ptr<platform::Scheduler> NetworkLoader::parseScheduler() {
    static const auto* scheduler = new std::shared_ptr<platform::Scheduler>(
        platform::Scheduler::queue(std::make_shared<platform::DispatchQueue>("app.mirevan.NetworkLoader")));
    return *scheduler;
}

std::shared_ptr<platform::Scheduler> NetworkLoader::sendScheduler() {
    static const auto* scheduler = new std::shared_ptr<platform::Scheduler>(platform::Scheduler::queue(
        std::make_shared<platform::DispatchQueue>("app.mirevan.NetworkLoader.send")));
    return *scheduler;
}

}  // namespace mirevan
