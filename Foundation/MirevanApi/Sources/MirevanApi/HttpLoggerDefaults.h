#pragma once

#include <Networking/HttpClient.h>
#include <Networking/HttpLogger.h>

#include <memory>

namespace mirevan {

// The application's HTTP logger: info level, category network, "X-Auth-Token" and
// "X-Timestamp-Hash" masked, and bodies and URLs masked by the shared rule (loggableBody,
// loggableURL).
std::shared_ptr<HttpLogger> makeDefaultHttpLogger(
    HttpLogger::LogComponents components = HttpLogger::LogComponents::all());

// A builder holding only the default logger.
std::shared_ptr<HttpClient::Builder> builderWithDefaultLogger();

}  // namespace mirevan
