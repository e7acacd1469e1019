#include "Backend/ChatBackendUploads.h"
#include "Backend/FormParts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace mirevan::backend {

using nlohmann::json;

namespace {

constexpr int kBadRequest = 3;
constexpr const char* kMediaHost = "https://media.mirevan.local/";

Response badRequest(const std::string& message) {
    return Response::json(400, json{{"error_message", message}, {"error_code", kBadRequest}}.dump());
}

std::string lowercase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The media type of a Content-Type value, without parameters, in lower case.
std::string mediaType(const Request& request) {
    std::string type = request.header("Content-Type").value_or("");
    type = type.substr(0, type.find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return lowercase(type);
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::optional<std::string> queryItem(const Request& request, const std::string& name) {
    std::size_t start = 0;
    while (start <= request.query.size()) {
        const std::size_t end = std::min(request.query.find('&', start), request.query.size());
        const std::string item = request.query.substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (percentDecoded(item.substr(0, equals)) == name)
            return equals == std::string::npos ? std::string() : percentDecoded(item.substr(equals + 1));
        start = end + 1;
    }
    return std::nullopt;
}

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
