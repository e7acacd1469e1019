#pragma once

#include "Backend/HandlerTable.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace mirevan::backend {

// What the media routes (image proxy, level icons, public images, link previews) share with the
// tests: requests to refuse and the requests received, by route.
struct MediaRoutes {
    mutable std::mutex mutex;
    int failNext = 0;
    std::map<std::string, int> requests;
};

// Wraps a handler in the signed-in user's checks.
using AuthorizedRoute = std::function<HandlerTable::Handler(HandlerTable::Handler)>;

// Installs the media routes. "images?image_url=…" answers what `uploaded` answers for an uploaded
// image, else a PNG for every proxied URL but those containing "missing" (404); "leveling/levels/N/icon_url"
// a PNG for levels 0 to 99;
// "/public/images/NAME" a PNG without any check ("text" answers plain text instead);
// "media_preview/?url=…" a preview object whose "content.url" is the asked link with "?canonical=1"
// appended, or an empty list for links containing "no-preview".
void installMediaRoutes(HandlerTable& routes, const std::shared_ptr<MediaRoutes>& media,
                        const AuthorizedRoute& authorized, HandlerTable::Handler uploaded = nullptr);

}  // namespace mirevan::backend
