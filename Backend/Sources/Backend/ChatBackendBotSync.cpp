#include "Backend/ChatBackendBotSync.h"
#include "Backend/Answers.h"
#include "Backend/WireSamples.h"

#include <nlohmann/json.hpp>

#include <Runtime/Guard.h>
#include <algorithm>
#include <cctype>
#include <optional>

namespace mirevan::backend {

using nlohmann::json;

namespace {

// A 2×2 red PNG.
const unsigned char kPNG[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                              0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02,
                              0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44,
                              0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a,
                              0x00, 0x1f, 0xee, 0x03, 0xfd, 0x8b, 0x5f, 0x14, 0xd4, 0x00, 0x00, 0x00, 0x00,
                              0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

Response png() {
    Response response;
    response.status = 200;
    response.body.assign(reinterpret_cast<const char*>(kPNG), sizeof kPNG);
    response.header("Content-Type", "image/png");
    return response;
}

}  // namespace

void installMediaRoutes(HandlerTable& routes, const std::shared_ptr<MediaRoutes>& media,
                        const AuthorizedRoute& authorized, HandlerTable::Handler uploaded) {
    std::weak_ptr<MediaRoutes> weak = media;
    // Counts the request, refuses it while failures are due, else answers it.
    auto counted = [weak](std::string name, HandlerTable::Handler body) {
        return platform::guardOr(weak, Response::drop(),
                                 [name, body](MediaRoutes& state, const Request& request) -> Response {
                                     {
                                         std::lock_guard lock(state.mutex);
                                         ++state.requests[name];
                                         if (state.failNext > 0) {
                                             --state.failNext;
                                             return apiError(500, 500, "Internal server error");
                                         }
                                     }
                                     return body(request);
                                 });
    };

    routes.on("GET", "images", authorized(counted("images", [uploaded](const Request& request) {
                  if (uploaded) {
                      Response response = uploaded(request);
                      if (response.status != 404) return response;
                  }
                  const auto url = queryItem(request, "image_url");
                  if (!url || url->empty()) return badRequest("Missing image_url");
                  if (url->find("missing") != std::string::npos) return apiError(404, 4, "No such image");
                  return png();
              })));
    for (int level = 0; level < 100; ++level)
        routes.on("GET", "leveling/levels/" + std::to_string(level) + "/icon_url",
                  authorized(counted("level", [](const Request&) { return png(); })));
    for (const char* name : {"a.png", "b.png", "text"}) {
        const std::string file = name;
        routes.on("GET", "/public/images/" + file, counted("public", [file](const Request&) {
                      return file == "text" ? Response::text(200, "not an image") : png();
                  }));
    }
    routes.on("GET", "media_preview/", authorized(counted("media_preview", [](const Request& request) {
                  const auto url = queryItem(request, "url");
                  if (!url || url->empty()) return badRequest("Missing url");
                  if (url->find("no-preview") != std::string::npos) return Response::json(200, "[]");
                  json preview = wireSample("QZMediaPreviewEntity");
                  preview["content"].update({{"url", *url + "?canonical=1"}, {"title", "Title of " + *url}});
                  return Response::json(200, preview.dump());
              })));
}

}  // namespace mirevan::backend
