#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>

#include <Runtime/Error.h>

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

}  // namespace mirevan
