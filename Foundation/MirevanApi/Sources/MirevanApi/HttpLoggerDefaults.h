#pragma once

#include <Networking/HttpClient.h>
#include <Networking/HttpLogger.h>

#include <memory>

namespace mirevan {

// The application's HTTP logger: info level, category network, "X-Auth-Token" and
// "X-Timestamp-Hash" masked, and password and token fields of JSON bodies masked as well.
std::shared_ptr<HttpLogger> makeDefaultHttpLogger(
    HttpLogger::LogComponents components = HttpLogger::LogComponents::all());

// A builder holding only the default logger.
std::shared_ptr<HttpClient::Builder> builderWithDefaultLogger();

// Writes the values of password and token fields (any key containing "password" or "token",
// at any depth) of a JSON body as "***"; other bodies are returned as they are.
std::string maskSecretsInBody(const std::string& body);

}  // namespace mirevan
