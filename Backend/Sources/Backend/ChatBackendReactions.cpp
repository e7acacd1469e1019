#include "Backend/ChatBackendReactions.h"
#include "Backend/Answers.h"
#include "Backend/WireSamples.h"

#include "Backend/ChatBackend.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace mirevan::backend {

using nlohmann::json;

namespace {

const char* const kReactionNames[] = {"Like",  "Downvote",    "Upvote",   "Love",
                                      "Funny", "Meaningless", "Offensive"};

json frame(const std::string& name, const json& payload, const std::string& token = {}) {
    json out = {{"event_name", name}, {"payload", payload}};
    if (!token.empty()) out["token"] = token;
    return out;
}

json errorFrame(int code, const std::string& message, const std::string& token) {
    return frame("error", {{"error_code", code}, {"error_message", message}}, token);
}

std::string text(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

ChatBackendReactions::ChatBackendReactions()
    : dialogVersions_{{"dv-1", "Classic"}, {"dv-2", "Playful"}},
      musicTracks_{{"t-1", "Morning", "https://media.example.org/music/morning.mp3"},
                   {"t-2", "Evening", "https://media.example.org/music/evening.mp3"}} {}

void ChatBackendReactions::installRoutes(HandlerTable& routes, const Authorize& authorized) {
    routes.on("GET", "dialog_version", authorized([this](const ChatAccount&, const Request&) {
                  std::lock_guard lock(mutex_);
                  if (auto failed = failure("GET", "dialog_version")) return *failed;
                  json versions = json::array();
                  for (const auto& version : dialogVersions_)
                      versions.push_back(wireSampleWith("DialogVersionApi.VersionDTO",
                                                        {{"id", version.id}, {"name", version.name}}));
                  return Response::json(200, versions.dump());
              }));
    routes.on(
        "PATCH", "dialog_version", authorized([this](const ChatAccount& account, const Request& request) {
            std::lock_guard lock(mutex_);
            if (auto failed = failure("PATCH", "dialog_version")) return *failed;
            const std::string id = text(json::parse(request.body, nullptr, false), "dialog_version_id");
            const bool known = std::any_of(dialogVersions_.begin(), dialogVersions_.end(),
                                           [&](const DialogVersion& version) { return version.id == id; });
            if (!known) return badRequest("Unknown dialog version");
            chosenVersions_[account.userId] = id;
            return Response::empty(200);
        }));
    routes.on("GET", "media/music", authorized([this](const ChatAccount&, const Request&) {
                  std::lock_guard lock(mutex_);
                  if (auto failed = failure("GET", "media/music")) return *failed;
                  json tracks = json::array();
                  int order = 0;
                  for (const auto& track : musicTracks_)
                      tracks.push_back(wireSampleWith("MediaApi.MusicTrackDTO", {{"id", track.id},
                                                                                 {"name", track.name},
                                                                                 {"url", track.url},
                                                                                 {"enabled", true},
                                                                                 {"order", order++}}));
                  return Response::json(200, tracks.dump());
              }));
}

bool ChatBackendReactions::answer(const ChatAccount& account, std::vector<json>& messages,
                                  const std::string& eventName, const json& payload, const std::string& token,
                                  std::vector<json>& out) {
    std::lock_guard lock(mutex_);
    if (eventName == "message_reaction") {
        if (rejectReactions_ > 0) {
            --rejectReactions_;
            out.push_back(errorFrame(kRejected, "Reaction rejected", token));
        } else if (payload.is_object() && payload.contains("addReaction")) {
            const json& added = payload["addReaction"];
            const std::string messageId = text(added, "message_id");
            const std::string name = text(added, "reaction");
            const bool known = std::any_of(std::begin(kReactionNames), std::end(kReactionNames),
                                           [&](const char* n) { return name == n; });
            if (messageId.empty() || !known || text(added, "chat_id") != account.chatId) {
                out.push_back(errorFrame(kBadRequest, "Unknown message, chat or reaction", token));
            } else {
                reactions_[account.userId][messageId] = name;
                out.push_back(frame(eventName, json::object(), token));
            }
        } else if (payload.is_object() && payload.contains("removeReaction") &&
                   payload["removeReaction"].is_string()) {
            reactions_[account.userId].erase(payload["removeReaction"].get<std::string>());
            out.push_back(frame(eventName, json::object(), token));
        } else {
            out.push_back(errorFrame(kBadRequest, "Malformed reaction", token));
        }
        return true;
    }
    if (eventName == "reroll") {
        if (ignoresRerolls_) return true;
        const std::string messageId = text(payload, "message_id");
        auto found = std::find_if(messages.begin(), messages.end(),
                                  [&](const json& m) { return text(m, "id") == messageId; });
        if (found == messages.end() || text(payload, "chat_id") != account.chatId ||
            text(found->value("meta", json::object()), "author_id") != account.botId) {
            out.push_back(errorFrame(kBadRequest, "Unknown message", token));
            return true;
        }
        // Two new answers, then back to the first one.
        json& message = *found;
        if (!initialTexts_.count(messageId)) initialTexts_[messageId] = text(message["content"], "text");
        const int count = (rerollCounts_[messageId] + 1) % 3;
        rerollCounts_[messageId] = count;
        const std::string& initial = initialTexts_[messageId];
        message["content"]["text"] =
            count == 0 ? initial : initial + " (answer " + std::to_string(count + 1) + ")";
        message["reroll_available"] = true;
        message["reroll_type"] = count == 0 ? "initial" : count == 1 ? "reroll" : "last_reroll";
        out.push_back(frame(eventName, json::object(), token));
        out.push_back(frame("message", message));
        return true;
    }
    if (eventName == "chat_suggestions_list") {
        json list = json::array();
        for (const auto& suggestion : suggestions_) list.push_back(suggestion);
        out.push_back(frame(eventName, {{"suggestions", list}}, token));
        return true;
    }
    if (eventName == "start_chat_suggestion") {
        if (text(payload, "chat_id") != account.chatId || text(payload, "id").empty()) {
            out.push_back(errorFrame(kBadRequest, "Unknown chat or suggestion", token));
        } else {
            startedSuggestions_.push_back(payload.dump());
            out.push_back(frame(eventName, json::object(), token));
        }
        return true;
    }
    return false;
}

std::optional<Response> ChatBackendReactions::failure(const std::string& method, const std::string& path) {
    auto found = failures_.find({method, path});
    if (found == failures_.end() || found->second.second <= 0) return std::nullopt;
    const int status = found->second.first;
    --found->second.second;
    return status == 0 ? Response::drop() : apiError(status, kBadRequest, "Injected failure");
}

std::map<std::string, std::string> ChatBackendReactions::reactions(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = reactions_.find(userId);
    return found == reactions_.end() ? std::map<std::string, std::string>{} : found->second;
}

void ChatBackendReactions::setReaction(const std::string& userId, const std::string& messageId,
                                       const std::string& name) {
    std::lock_guard lock(mutex_);
    reactions_[userId][messageId] = name;
}

void ChatBackendReactions::rejectNextReactions(int count) {
    std::lock_guard lock(mutex_);
    rejectReactions_ = count;
}

void ChatBackendReactions::setIgnoresRerolls(bool ignores) {
    std::lock_guard lock(mutex_);
    ignoresRerolls_ = ignores;
}

void ChatBackendReactions::setSuggestions(std::vector<std::map<std::string, std::string>> suggestions) {
    std::lock_guard lock(mutex_);
    suggestions_ = std::move(suggestions);
}

std::vector<std::string> ChatBackendReactions::startedSuggestions() const {
    std::lock_guard lock(mutex_);
    return startedSuggestions_;
}

void ChatBackendReactions::setDialogVersions(std::vector<DialogVersion> versions) {
    std::lock_guard lock(mutex_);
    dialogVersions_ = std::move(versions);
}

std::string ChatBackendReactions::dialogVersion(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = chosenVersions_.find(userId);
    return found == chosenVersions_.end() ? std::string() : found->second;
}

void ChatBackendReactions::setMusicTracks(std::vector<MusicTrack> tracks) {
    std::lock_guard lock(mutex_);
    musicTracks_ = std::move(tracks);
}

void ChatBackendReactions::failNextRequests(const std::string& method, const std::string& path, int status,
                                            int count) {
    std::lock_guard lock(mutex_);
    failures_[{method, path}] = {status, count};
}

}  // namespace mirevan::backend
