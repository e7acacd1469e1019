#include "Backend/ChatBackend.h"
#include "Backend/ChatBackendBotSync.h"
#include "Backend/ChatBackendHistory.h"
#include "Backend/ChatBackendReactions.h"
#include "Backend/ChatBackendUploads.h"
#include "Backend/WireSamples.h"

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>

namespace mirevan::backend {

using nlohmann::json;

namespace {

constexpr int kUnauthorized = 1;
constexpr int kBadRequest = 3;
constexpr int kDuplicate = 11000;

// Server dates are UTC: "yyyy-MM-ddTHH:mm:ss.SSSZ".
std::string serverDate(double secondsSince1970) {
    const auto whole = static_cast<std::time_t>(std::floor(secondsSince1970));
    const int millis =
        static_cast<int>(std::lround((secondsSince1970 - static_cast<double>(whole)) * 1000)) % 1000;
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string hex(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

std::string digest(const EVP_MD* kind, const std::string& text) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), bytes, &length, kind, nullptr);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string stringAt(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

struct User {
    ChatAccount account;
    std::string profileLastUpdated;
    std::string botLastUpdated;
    std::string botName = "Mira";
    std::string gender = "female";
    std::vector<json> messages;
};

}  // namespace

struct ChatBackend::State {
    ChatBackendOptions options;
    mutable std::mutex mutex;
    std::map<std::string, User> users;                                       // by user id
    std::map<std::string, std::vector<std::weak_ptr<WebSocketPeer>>> peers;  // by user id
    std::vector<std::string> inits;
    int nextId = 1;
    int rejectMessages = 0;
    std::optional<int> rejectionCode;
    bool ignoresMessages = false;
    double lastMessageTime = 0;
    ChatBackendReactions reactions;
    std::filesystem::path journal;
    // The journal's messages by user id, until their user is added; the highest id number in it.
    std::map<std::string, std::vector<json>> journaled;
    int journaledIds = 0;

    std::string newId(const char* prefix) { return prefix + std::to_string(nextId++); }

    void loadJournal() {
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            // A line cut short by a kill is not a message.
            const json entry = json::parse(line, nullptr, false);
            if (!entry.is_object() || !entry.contains("message")) continue;
            const json& message = entry["message"];
            const std::string id = stringAt(message, "id");
            if (id.size() > 1 && id[0] == 'm' && id.find_first_not_of("0123456789", 1) == std::string::npos)
                journaledIds = std::max(journaledIds, std::stoi(id.substr(1)));
            journaled[stringAt(entry, "user_id")].push_back(message);
        }
    }

    // Keeps a stored message, so that a restarted program still holds it.
    void record(const User& user, const json& message) {
        if (journal.empty()) return;
        std::ofstream out(journal, std::ios::app);
        out << json{{"user_id", user.account.userId}, {"message", message}}.dump() << '\n';
    }

    std::string uuid() {
        char text[64];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", nextId++);
        return text;
    }

    // A strictly growing server time, so that the bot's reply is dated after what it answers.
    double messageTime() {
        lastMessageTime = std::max(platform::Clock::shared()->now(), lastMessageTime + 0.001);
        return lastMessageTime;
    }

    User* authorized(const std::string& userId, const std::string& authToken) {
        auto found = users.find(userId);
        if (found == users.end() || authToken.empty() || found->second.account.authToken != authToken)
            return nullptr;
        return &found->second;
    }

    // The records this backend answers with are its wire samples with the user's own values.
    json profileJSON(const User& user) const {
        return wireSampleWith("QZUserProfileEntity", {{"id", user.account.userId},
                                                      {"first_name", user.account.firstName},
                                                      {"email_settings", {{"email", user.account.email}}},
                                                      {"last_updated", user.profileLastUpdated}});
    }
    json botJSON(const User& user) const {
        return wireSampleWith("QZBotEntity", {{"id", user.account.botId},
                                              {"name", user.botName},
                                              {"gender", user.gender},
                                              {"last_updated", user.botLastUpdated}});
    }
    json chatJSON(const User& user) const {
        return wireSampleWith("QZChatEntity", {{"id", user.account.chatId}});
    }

    json initAnswer(const User& user) const {
        // The raw answer also carries the feature state, which the session hands on unmapped.
        return wireSampleWith(
            "QZSessionInitResponse",
            {{"auth_token", user.account.authToken},
             {"capabilities", json::array({"chat_suggestions", "voice_messages"})},
             {"personal_bot_id", {{"id", user.account.botId}, {"last_updated", user.botLastUpdated}}},
             {"user_id", {{"id", user.account.userId}, {"last_updated", user.profileLastUpdated}}},
             {"journey_last_updated", user.profileLastUpdated},
             {"feature_state", json::object()}});
    }

    json reply(const User& user, const json& message) {
        const json content = message.value("content", json::object());
        const std::string text = stringAt(content, "text");
        const std::string answer = options.botReply ? options.botReply(text) : text;
        json out = wireSampleWith("QZMessageEntity",
                                  {{"id", newId("m")}, {"content", {{"type", "text"}, {"text", answer}}}});
        out["meta"].update({{"client_token", uuid()},
                            {"chat_id", user.account.chatId},
                            {"author_id", user.account.botId},
                            {"bot_id", user.account.botId},
                            {"timestamp", serverDate(messageTime())}});
        return out;
    }
};

namespace {

json event(const std::string& name, const json& payload, const std::string& token = {}) {
    json frame = {{"event_name", name}, {"payload", payload}};
    if (!token.empty()) frame["token"] = token;
    return frame;
}

json errorPayload(int code, const std::string& message) {
    return {{"error_code", code}, {"error_message", message}};
}

void sendFrame(WebSocketPeer& peer, const json& frame) {
    peer.send({false, frame.dump()});
}

Response apiError(int status, int code, const std::string& message) {
    return Response::json(status, errorPayload(code, message).dump());
}

void handleFrame(ChatBackend::State& state, WebSocketPeer& peer, const WebSocketMessage& message) {
    json frame = json::parse(message.payload, nullptr, false);
    const std::string eventName = stringAt(frame, "event_name");
    const std::string token = stringAt(frame, "token");
    if (eventName.empty())
        return sendFrame(peer, event("error", errorPayload(kBadRequest, "Malformed event"), token));

    const json auth = frame.value("auth", json::object());
    const json payload = frame.contains("payload") ? frame["payload"] : json();
    std::vector<json> out;
    {
        std::lock_guard lock(state.mutex);
        const std::string deviceId = stringAt(auth, "device_id");
        User* user = state.authorized(stringAt(auth, "user_id"), stringAt(auth, "auth_token"));
        if (deviceId.empty() || !user) {
            out.push_back(event("error", errorPayload(kUnauthorized, "User is not authorized"), token));
        } else {
            auto& peers = state.peers[user->account.userId];
            std::erase_if(peers, [](const std::weak_ptr<WebSocketPeer>& p) { return p.expired(); });
            bool known = false;
            for (const auto& p : peers) known = known || p.lock().get() == &peer;
            if (!known) peers.push_back(peer.shared());

            if (eventName == "init") {
                state.inits.push_back(payload.dump());
                const std::string expected =
                    state.options.securityTokenPrefix.empty()
                        ? std::string()
                        : ChatBackend::securityToken(state.options.securityTokenPrefix,
                                                     stringAt(payload, "device_id"));
                if (!expected.empty() && stringAt(payload, "security_token") != expected) {
                    out.push_back(event("error", errorPayload(kBadRequest, "Invalid security token"), token));
                } else {
                    out.push_back(event("init", state.initAnswer(*user), token));
                }
            } else if (eventName == "message") {
                const json meta = payload.is_object() ? payload.value("meta", json()) : json();
                const json content = payload.is_object() ? payload.value("content", json::object()) : json();
                if (state.ignoresMessages) {
                    // Taken in and never answered.
                } else if (state.rejectMessages > 0) {
                    --state.rejectMessages;
                    out.push_back(
                        state.rejectionCode
                            ? event("error", errorPayload(*state.rejectionCode, "Message rejected"), token)
                            : json{{"event_name", "error"}, {"token", token}});
                } else if (!content.is_object() || stringAt(meta, "chat_id") != user->account.chatId ||
                           stringAt(meta, "client_token").empty()) {
                    out.push_back(
                        event("error", errorPayload(kBadRequest, "Unknown chat or message"), token));
                } else if (const auto held = std::find_if(
                               user->messages.begin(), user->messages.end(),
                               [&](const json& stored) {
                                   return stringAt(stored.value("meta", json::object()), "client_token") ==
                                          stringAt(meta, "client_token");
                               });
                           held != user->messages.end()) {
                    json duplicate = errorPayload(kDuplicate, "Duplicate message");
                    duplicate["message"] = *held;  // as stored, with its server id
                    out.push_back(event("error", duplicate, token));
                } else {
                    json stored = payload;
                    stored["id"] = state.newId("m");
                    stored["status"] = 3;
                    user->messages.push_back(stored);
                    state.record(*user, stored);
                    json answer = state.reply(*user, payload);
                    user->messages.push_back(answer);
                    state.record(*user, answer);
                    out.push_back(event("message", stored, token));
                    out.push_back(event("message", answer));
                }
            } else if (state.reactions.answer(user->account, user->messages, eventName, payload, token,
                                              out)) {
                // Answered by the reactions area.
            } else if (auto answer =
                           chatHistoryAnswer(eventName, payload, user->account.chatId, user->messages,
                                             state.reactions.reactions(user->account.userId),
                                             serverDate(platform::Clock::shared()->now()))) {
                out.push_back(event(answer->first, answer->second, token));
            } else {
                // Events the backend does not model are acknowledged with an empty object.
                out.push_back(event(eventName, json::object(), token));
            }
        }
    }
    for (const auto& frameOut : out) sendFrame(peer, frameOut);
}

}  // namespace

ChatBackend::ChatBackend(Server& server, ChatBackendOptions options) : state_(std::make_shared<State>()) {
    state_->options = std::move(options);
    std::weak_ptr<State> weak = state_;
    server.setWebSocketHandler(
        platform::guard(weak, [](State& state, WebSocketPeer& peer, const WebSocketMessage& message) {
            handleFrame(state, peer, message);
        }));

    // A REST route for a signed-in user: checks the headers, then answers under the lock.
    auto route = [weak](std::function<Response(State&, User&, const Request&)> body) {
        return platform::guardOr(
            weak, Response::drop(), [body](State& state, const Request& request) -> Response {
                std::lock_guard lock(state.mutex);
                const std::string deviceId = request.header("X-Device-Id").value_or("");
                User* user = state.authorized(request.header("X-User-Id").value_or(""),
                                              request.header("X-Auth-Token").value_or(""));
                if (deviceId.empty() || !user) return apiError(401, kUnauthorized, "User is not authorized");
                const auto& constant = state.options.requestHashConstant;
                if (!constant.empty() &&
                    request.header("X-Timestamp-Hash").value_or("") != requestHash(constant, deviceId))
                    return apiError(403, kBadRequest, "Invalid request hash");
                return body(state, *user, request);
            });
    };
    auto patch = [](json& target, const Request& request) {
        json changes = json::parse(request.body, nullptr, false);
        if (!changes.is_object()) return false;
        for (auto& [key, value] : changes.items()) target[key] = value;
        return true;
    };

    auto& routes = server.handlers();
    routes.on("GET", "profile", route([](State& state, User& user, const Request&) {
                  return Response::json(200, state.profileJSON(user).dump());
              }));
    routes.on("PATCH", "profile", route([patch](State& state, User& user, const Request& request) {
                  json profile = state.profileJSON(user);
                  if (!patch(profile, request)) return apiError(400, kBadRequest, "Expected a JSON object");
                  user.account.firstName = stringAt(profile, "first_name");
                  user.account.email = stringAt(profile.value("email_settings", json::object()), "email");
                  user.profileLastUpdated = serverDate(platform::Clock::shared()->now());
                  return Response::json(200, state.profileJSON(user).dump());
              }));
    routes.on("GET", "personal_bot", route([](State& state, User& user, const Request&) {
                  return Response::json(200, state.botJSON(user).dump());
              }));
    routes.on("PATCH", "personal_bot", route([patch](State& state, User& user, const Request& request) {
                  json bot = state.botJSON(user);
                  if (!patch(bot, request)) return apiError(400, kBadRequest, "Expected a JSON object");
                  user.botName = stringAt(bot, "name");
                  user.gender = stringAt(bot, "gender");
                  user.botLastUpdated = serverDate(platform::Clock::shared()->now());
                  return Response::json(200, state.botJSON(user).dump());
              }));
    routes.on("GET", "personal_bot_chat", route([](State& state, User& user, const Request&) {
                  return Response::json(200, state.chatJSON(user).dump());
              }));
    routes.on("POST", "logout", route([](State&, User& user, const Request&) {
                  user.account.authToken.clear();
                  return Response::empty(204);
              }));
    state_->reactions.installRoutes(routes, [route](ChatBackendReactions::Route body) {
        return route(
            [body](State&, User& user, const Request& request) { return body(user.account, request); });
    });
    auto uploadedImages = installUploadRoutes(routes, [route](HandlerTable::Handler body) {
        return route([body](State&, User&, const Request& r) { return body(r); });
    });
    media_ = std::make_shared<MediaRoutes>();
    installMediaRoutes(
        routes, media_,
        [route](HandlerTable::Handler body) {
            return route([body](State&, User&, const Request& request) { return body(request); });
        },
        uploadedImages);
}

ChatBackend::~ChatBackend() = default;

ChatBackendReactions& ChatBackend::reactions() {
    return state_->reactions;
}

void ChatBackend::keepMessagesIn(const std::filesystem::path& journal) {
    std::lock_guard lock(state_->mutex);
    state_->journal = journal;
    state_->loadJournal();
}

ChatAccount ChatBackend::addUser(const std::string& firstName, const std::string& email) {
    std::lock_guard lock(state_->mutex);
    User user;
    user.account.userId = state_->newId("u");
    user.account.authToken = "token-" + state_->uuid();
    user.account.firstName = firstName;
    user.account.email = email.empty() ? user.account.userId + "@example.org" : email;
    user.account.botId = state_->newId("b");
    user.account.chatId = state_->newId("c");
    user.profileLastUpdated = serverDate(platform::Clock::shared()->now());
    user.botLastUpdated = user.profileLastUpdated;
    if (auto journaled = state_->journaled.extract(user.account.userId)) {
        user.messages = std::move(journaled.mapped());
        // Ids made from now on follow the journal's (a reply's client token takes the number after
        // its id).
        state_->nextId = std::max(state_->nextId, state_->journaledIds + 2);
    }
    const ChatAccount account = user.account;
    state_->users[account.userId] = std::move(user);
    return account;
}

void ChatBackend::revokeToken(const std::string& userId) {
    std::lock_guard lock(state_->mutex);
    if (auto found = state_->users.find(userId); found != state_->users.end())
        found->second.account.authToken.clear();
}

std::vector<std::string> ChatBackend::messages(const std::string& userId) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    if (auto found = state_->users.find(userId); found != state_->users.end())
        for (const auto& message : found->second.messages) out.push_back(message.dump());
    return out;
}

void ChatBackend::push(const std::string& userId, const std::string& eventName,
                       const std::string& payloadJSON) {
    std::vector<std::shared_ptr<WebSocketPeer>> targets;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& weak : state_->peers[userId])
            if (auto peer = weak.lock()) targets.push_back(peer);
    }
    const json frame = event(eventName, json::parse(payloadJSON));
    for (const auto& peer : targets) sendFrame(*peer, frame);
}

void ChatBackend::rejectNextMessages(int count, std::optional<int> errorCode) {
    std::lock_guard lock(state_->mutex);
    state_->rejectMessages = count;
    state_->rejectionCode = errorCode;
}

void ChatBackend::setIgnoresMessages(bool ignores) {
    std::lock_guard lock(state_->mutex);
    state_->ignoresMessages = ignores;
}

void ChatBackend::dropConnections() {
    std::vector<std::shared_ptr<WebSocketPeer>> targets;
    {
        std::lock_guard lock(state_->mutex);
        for (auto& [user, peers] : state_->peers)
            for (const auto& weak : peers)
                if (auto peer = weak.lock()) targets.push_back(peer);
        state_->peers.clear();
    }
    for (const auto& peer : targets) peer->drop();
}

void ChatBackend::addMessage(const std::string& userId, const std::string& messageJSON) {
    std::lock_guard lock(state_->mutex);
    if (auto found = state_->users.find(userId); found != state_->users.end()) {
        found->second.messages.push_back(json::parse(messageJSON));
        state_->record(found->second, found->second.messages.back());
    }
}

void ChatBackend::failNextMediaRequests(int count) {
    std::lock_guard lock(media_->mutex);
    media_->failNext = count;
}

int ChatBackend::mediaRequestCount(const std::string& route) const {
    std::lock_guard lock(media_->mutex);
    const auto found = media_->requests.find(route);
    return found == media_->requests.end() ? 0 : found->second;
}

std::vector<std::string> ChatBackend::receivedInits() const {
    std::lock_guard lock(state_->mutex);
    return state_->inits;
}

std::string ChatBackend::securityToken(const std::string& prefix, const std::string& deviceId) {
    const std::string encoded = base64(digest(EVP_sha512(), prefix + deviceId));
    std::string lines;
    for (std::size_t at = 0; at < encoded.size(); at += 64) {
        if (at) lines += "\r\n";
        lines += encoded.substr(at, 64);
    }
    return lines;
}

std::string ChatBackend::requestHash(const std::string& constant, const std::string& deviceId) {
    const std::string bytes = digest(EVP_md5(), constant + deviceId);
    return hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace mirevan::backend
