#pragma once

#include "Backend/HandlerTable.h"

#include <functional>

namespace mirevan::backend {

// Wraps a route body so that it runs only for a signed-in user's request.
using AuthorizedRoute = std::function<HandlerTable::Handler(HandlerTable::Handler)>;

// The media routes of the local backend: "images" and "voice_messages" (upload with the raw body,
// download by the returned link in the query), the multipart "personal_bot/images" and "bugreport",
// and the bot's rendered pictures: the two multipart uploads under "personal_bot/images/actions/"
// and their list, GET "personal_bot/images".
// Uploaded bytes are kept in memory for the life of the routes. Returns the download of uploaded
// images ("image_url" in the query; 404 for a link nobody uploaded), unchecked, for routes that
// also serve them.
HandlerTable::Handler installUploadRoutes(HandlerTable& routes, const AuthorizedRoute& authorized);

}  // namespace mirevan::backend
