#include "Backend/ChatBackendUploads.h"
#include "Backend/Answers.h"
#include "Backend/FormParts.h"

#include <Runtime/Clock.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace mirevan::backend {

using nlohmann::json;

namespace {

constexpr const char* kMediaHost = "https://media.mirevan.local/";

struct Media {
    std::string contentType;
    std::string bytes;
};

// What was uploaded, by the link the upload answered.
struct MediaStore {
    std::mutex mutex;
    std::map<std::string, Media> media;
    int next = 1;

    std::string keep(const std::string& folder, const std::string& extension, Media item) {
        std::lock_guard lock(mutex);
        const std::string link = kMediaHost + folder + "/" + std::to_string(next++) + extension;
        media[link] = std::move(item);
        return link;
    }

    std::optional<Media> find(const std::string& link) {
        std::lock_guard lock(mutex);
        const auto found = media.find(link);
        if (found == media.end()) return std::nullopt;
        return found->second;
    }
};

// The pictures of the bot rendered by the app, listed by "personal_bot/images", oldest first.
struct BotImagesList {
    std::mutex mutex;
    json records = json::array();

    void add(const std::string& link, const json& info) {
        std::lock_guard lock(mutex);
        const auto id = std::to_string(records.size() + 1);
        records.push_back(
            {{"id", id},
             {"date", serverDate(platform::Clock::shared()->now())},
             {"image_url", link},
             {"image_urls", json::array({link})},
             {"avatar_hash",
              static_cast<std::int64_t>(
                  std::hash<std::string>{}(info.value("avatar_id", "") + info.value("pose", "")) >> 1)},
             {"avatar_id", info.value("avatar_id", "")},
             {"bot_id", "personal_bot"},
             {"pose", info.value("pose", "")},
             {"kind", info.value("kind", "")}});
    }
    std::string dump() {
        std::lock_guard lock(mutex);
        return records.dump();
    }
};

// The app's uploads of a rendered picture: the JPEG under "image", the look under "image_info"
// (all five keys); answered with the picture's link.
HandlerTable::Handler botImageUpload(std::shared_ptr<MediaStore> store, std::shared_ptr<BotImagesList> list,
                                     std::string kind) {
    return [=](const Request& request) {
        const auto parts = formParts(request);
        if (!parts) return badRequest("Expected a multipart form");
        const auto info = parts->find("image_info");
        const auto image = parts->find("image");
        if (info == parts->end() || image == parts->end() || image->second.body.empty())
            return badRequest("Missing image or image_info");
        if (image->second.contentType.value_or("") != "image/jpeg")
            return badRequest("The image is not a JPEG");
        json imageInfo = json::parse(info->second.body, nullptr, false);
        for (const char* key : {"active_variations", "avatar_id", "age", "pose", "body_type"})
            if (!imageInfo.is_object() || !imageInfo.contains(key))
                return badRequest(std::string("image_info lacks ") + key);
        const std::string link = store->keep("bot_images", ".jpg", {"image/jpeg", image->second.body});
        imageInfo["kind"] = kind;
        list->add(link, imageInfo);
        return Response::json(200, json{{"image_url", link}}.dump());
    };
}

// Uploads with the bytes as the raw body of the given type, answered with `linkKey`.
HandlerTable::Handler rawUpload(std::shared_ptr<MediaStore> store, std::string type, std::string folder,
                                std::string extension, std::string linkKey) {
    return [=](const Request& request) {
        if (mediaType(request) != type) return badRequest("Expected a body of type " + type);
        if (request.body.empty()) return badRequest("The body is empty");
        const std::string link = store->keep(folder, extension, {type, request.body});
        return Response::json(200, json{{linkKey, link}}.dump());
    };
}

HandlerTable::Handler download(std::shared_ptr<MediaStore> store, std::string linkKey) {
    return [=](const Request& request) {
        const auto link = queryItem(request, linkKey);
        if (!link || link->empty()) return badRequest("Missing " + linkKey);
        const auto media = store->find(*link);
        if (!media)
            return Response::json(404, json{{"error_message", "No such media"}, {"error_code", 404}}.dump());
        Response response = Response::empty(200);
        response.body = media->bytes;
        response.header("Content-Type", media->contentType);
        return response;
    };
}

}  // namespace

HandlerTable::Handler installUploadRoutes(HandlerTable& routes, const AuthorizedRoute& authorized) {
    auto store = std::make_shared<MediaStore>();
    routes.on("POST", "images", authorized(rawUpload(store, "image/jpeg", "images", ".jpg", "image_url")));
    routes.on("GET", "images", authorized(download(store, "image_url")));
    routes.on("POST", "voice_messages",
              authorized(rawUpload(store, "audio/wav", "voice_messages", ".wav", "voice_message_url")));
    routes.on("GET", "voice_messages", authorized(download(store, "voice_message_url")));

    routes.on("POST", "personal_bot/images", authorized([store](const Request& request) {
                  const auto parts = formParts(request);
                  if (!parts) return badRequest("Expected a multipart form");
                  const auto info = parts->find("image_info");
                  const auto image = parts->find("image");
                  if (info == parts->end() || image == parts->end() || image->second.body.empty())
                      return badRequest("Missing image or image_info");
                  const json imageInfo = json::parse(info->second.body, nullptr, false);
                  if (!imageInfo.is_object()) return badRequest("image_info is not a JSON object");
                  const std::string link =
                      store->keep("bot_images", ".jpg",
                                  {image->second.contentType.value_or("image/jpeg"), image->second.body});
                  return Response::json(200, json{{"image_url", link}, {"image_info", imageInfo}}.dump());
              }));

    auto botImages = std::make_shared<BotImagesList>();
    routes.on("GET", "personal_bot/images",
              authorized([botImages](const Request&) { return Response::json(200, botImages->dump()); }));
    routes.on("POST", "personal_bot/images/actions/upload_with_pose",
              authorized(botImageUpload(store, botImages, "selfie")));
    routes.on("POST", "personal_bot/images/actions/upload_romantic_photo",
              authorized(botImageUpload(store, botImages, "hot")));

    routes.on("POST", "bugreport", authorized([store](const Request& request) {
                  const auto parts = formParts(request);
                  if (!parts) return badRequest("Expected a multipart form");
                  if (!parts->count("report_source")) return badRequest("Missing report_source");
                  json report = json::object();
                  for (const auto& [name, part] : *parts)
                      report[name] = name == "screenshot"
                                         ? json(store->keep("screenshots", ".jpg", {"image/jpeg", part.body}))
                                         : json(part.body);
                  return Response::json(201, report.dump());
              }));
    return download(store, "image_url");
}

}  // namespace mirevan::backend
