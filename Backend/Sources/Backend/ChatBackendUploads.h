#pragma once

#include "Backend/HandlerTable.h"

#include <functional>

namespace mirevan::backend {

// Wraps a route body so that it runs only for a signed-in user's request.
using AuthorizedRoute = std::function<HandlerTable::Handler(HandlerTable::Handler)>;

// The media routes of the local backend: "images" and "voice_messages" (upload with the raw body,
// download by the returned link in the query), the multipart "personal_bot/images" and "bugreport".
// Uploaded bytes are kept in memory for the life of the routes.
void installUploadRoutes(HandlerTable& routes, const AuthorizedRoute& authorized);

} // namespace mirevan::backend
