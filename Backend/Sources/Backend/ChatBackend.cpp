#include "Backend/ChatBackend.h"
#include "Backend/Answers.h"
#include "Backend/ChatBackendAppRecords.h"
#include "Backend/ChatBackendAuth.h"
#include "Backend/ChatBackendBotSync.h"
#include "Backend/ChatBackendHistory.h"
#include "Backend/ChatBackendReactions.h"
#include "Backend/ChatBackendUploads.h"
#include "Backend/DurableFile.h"
#include "Backend/IdentityProvider.h"
#include "Backend/JsonInput.h"
#include "Backend/PasswordHash.h"
#include "Backend/WireSamples.h"

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace mirevan::backend {

using nlohmann::json;

namespace {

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
    std::string passwordHash;             // argon2id; empty: no password
    std::vector<std::string> identities;  // external identities that sign in here
    std::string pronoun;
    // The age rule: a date of birth ("yyyy-MM-dd") judges the user adult ("Success") or under age
    // ("RequestAge" the first time, "Locked" until `lockedUntil` after that); without one "RequestAge".
    std::optional<std::string> birthday;
    std::string birthdayStatus = "Success";
    std::optional<double> birthdayLockedUntil;  // seconds since 1970
    int underAgeTries = 0;
    json experiments;  // what its sign-ins answer beside the credentials
    std::vector<json> messages;
    std::set<std::string> pushTokens;
    bool background = false;
    std::vector<std::string> appEvents;  // this run's only
};

constexpr const char* kStateFile = "chat.json";
constexpr int kStateVersion = 1;

json accountJSON(const ChatAccount& account) {
    return {{"user_id", account.userId}, {"auth_token", account.authToken},
            {"email", account.email},    {"first_name", account.firstName},
            {"bot_id", account.botId},   {"chat_id", account.chatId}};
}

json userJSON(const User& user) {
    return {{"account", accountJSON(user.account)},
            {"profile_last_updated", user.profileLastUpdated},
            {"bot_last_updated", user.botLastUpdated},
            {"bot_name", user.botName},
            {"gender", user.gender},
            {"password_hash", user.passwordHash},
            {"identities", user.identities},
            {"pronoun", user.pronoun},
            {"birthday", user.birthday ? json(*user.birthday) : json()},
            {"birthday_status", user.birthdayStatus},
            {"birthday_locked_until", user.birthdayLockedUntil ? json(*user.birthdayLockedUntil) : json()},
            {"under_age_tries", user.underAgeTries},
            {"experiments", user.experiments},
            {"messages", user.messages},
            {"push_tokens", user.pushTokens},
            {"background", user.background}};
}

// The profile's pronoun code of the sign-up's pronoun; 0 for none.
int pronounCode(const std::string& pronoun) {
    if (pronoun == "she" || pronoun == "1") return 1;
    if (pronoun == "he" || pronoun == "2") return 2;
    if (pronoun == "they" || pronoun == "3") return 3;
    return 0;
}

// A "yyyy-MM-dd" date that exists; none for anything else.
std::optional<std::chrono::year_month_day> parseBirthday(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const std::chrono::year_month_day date{
        std::chrono::year(std::stoi(text.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
    if (!date.ok()) return std::nullopt;
    return date;
}

// Whole years from `birthday` to the UTC day of `now`.
int ageOn(std::chrono::year_month_day birthday, double now) {
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(static_cast<long long>(now)))));
    int age = static_cast<int>(today.year()) - static_cast<int>(birthday.year());
    if (std::chrono::month_day(today.month(), today.day()) <
        std::chrono::month_day(birthday.month(), birthday.day()))
        --age;
    return age;
}

constexpr int kAdultAge = 18;
constexpr double kBirthdayLockSeconds = 30 * 24 * 3600.0;

// Applies a date of birth the user sent: adult → "Success"; under age → "RequestAge" the first
// time and "Locked" for a while after that. While locked the date cannot change. A text that is
// not a date is refused.
std::optional<Response> judgeBirthday(User& user, const std::string& text) {
    const double now = platform::Clock::shared()->now();
    if (user.birthdayStatus == "Locked" && user.birthdayLockedUntil && now < *user.birthdayLockedUntil) {
        return apiError(400, kBadRequest, "profile.update: birthday_iso is locked");
    }
    const auto birthday = parseBirthday(text);
    if (!birthday || ageOn(*birthday, now) < 0)
        return apiError(400, kBadRequest, "profile.update: validation failed for field birthday_iso");
    user.birthday = text;
    if (ageOn(*birthday, now) >= kAdultAge) {
        user.birthdayStatus = "Success";
        user.birthdayLockedUntil.reset();
        user.underAgeTries = 0;
    } else if (++user.underAgeTries < 2) {
        user.birthdayStatus = "RequestAge";
    } else {
        user.birthdayStatus = "Locked";
        user.birthdayLockedUntil = now + kBirthdayLockSeconds;
    }
    return std::nullopt;
}

json defaultExperiments() {
    return wireSample("FeatureFlagsApi.FeatureFlagsResponse");
}

User userFrom(const json& kept, PasswordCost cost) {
    User user;
    const json& account = kept.at("account");
    user.account = {account.at("user_id").get<std::string>(), account.at("auth_token").get<std::string>(),
                    account.at("email").get<std::string>(),   account.at("first_name").get<std::string>(),
                    account.at("bot_id").get<std::string>(),  account.at("chat_id").get<std::string>()};
    user.profileLastUpdated = kept.at("profile_last_updated").get<std::string>();
    user.botLastUpdated = kept.at("bot_last_updated").get<std::string>();
    user.botName = kept.at("bot_name").get<std::string>();
    user.gender = kept.at("gender").get<std::string>();
    if (kept.contains("password_hash")) {
        user.passwordHash = kept.at("password_hash").get<std::string>();
        user.identities = kept.at("identities").get<std::vector<std::string>>();
        user.pronoun = kept.at("pronoun").get<std::string>();
        user.experiments = kept.at("experiments");
    } else {
        // A state kept before passwords were hashed: its plain password is hashed once, here.
        const std::string plain = kept.value("password", "");
        if (!plain.empty()) user.passwordHash = hashPassword(plain, cost);
        user.experiments = defaultExperiments();
    }
    // Users kept before the age rule keep the status they were answered with.
    if (kept.contains("birthday_status")) {
        user.birthdayStatus = kept.at("birthday_status").get<std::string>();
        if (kept.at("birthday").is_string()) user.birthday = kept.at("birthday").get<std::string>();
        if (kept.at("birthday_locked_until").is_number())
            user.birthdayLockedUntil = kept.at("birthday_locked_until").get<double>();
        user.underAgeTries = kept.at("under_age_tries").get<int>();
    }
    user.messages = kept.at("messages").get<std::vector<json>>();
    user.pushTokens = kept.at("push_tokens").get<std::set<std::string>>();
    user.background = kept.at("background").get<bool>();
    return user;
}

}  // namespace

struct ChatBackend::State {
    ChatBackendOptions options;
    std::filesystem::path stateFolder;  // empty: in memory only
    PushGateway* gateway = nullptr;
    mutable std::mutex mutex;
    std::optional<UpdateNotice> updateNotice;
    std::map<std::string, User> users;                                       // by user id
    std::map<std::string, std::vector<std::weak_ptr<WebSocketPeer>>> peers;  // by user id
    std::vector<std::string> inits;
    int nextId = 1;
    int rejectMessages = 0;
    std::optional<int> rejectionCode;
    bool ignoresMessages = false;
    bool typesBeforeReplies = false;
    bool holdsReplies = false;
    std::vector<std::pair<std::string, json>> heldReplies;  // user id, reply
    double lastMessageTime = 0;
    ChatBackendReactions reactions;
    ChatBackendAppRecords appRecords;
    std::shared_ptr<ChatBackendAuth> auth;

    std::string newId(const char* prefix) { return prefix + std::to_string(nextId++); }

    std::filesystem::path stateFile() const {
        return stateFolder.empty() ? std::filesystem::path() : stateFolder / kStateFile;
    }

    // Called with the mutex held, after every change and before its answer goes out.
    void persist() const {
        if (stateFolder.empty()) return;
        json users = json::array();
        for (const auto& [id, user] : this->users) users.push_back(userJSON(user));
        const json kept = {{"version", kStateVersion},
                           {"next_id", nextId},
                           {"last_message_time", lastMessageTime},
                           {"users", std::move(users)}};
        try {
            writeDurably(stateFile(), kept.dump(), true);
        } catch (const std::exception& error) {
            // The change stands in memory; a later write may succeed and carry it.
            std::cerr << "mirevan-backend: state not kept: " << error.what() << std::endl;
        }
    }

    void load() {
        const auto text = readWhole(stateFile());
        if (!text) return;
        try {
            const json kept = json::parse(*text);
            if (kept.at("version").get<int>() != kStateVersion) throw std::runtime_error("unknown version");
            nextId = kept.at("next_id").get<int>();
            lastMessageTime = kept.at("last_message_time").get<double>();
            for (const auto& entry : kept.at("users")) {
                User user = userFrom(entry, options.passwordCost);
                const std::string id = user.account.userId;
                users[id] = std::move(user);
            }
        } catch (const std::exception& error) {
            throw std::runtime_error("the backend state in " + stateFile().string() +
                                     " cannot be read (left as it is): " + error.what());
        }
    }

    // Tells the user's devices about the bot's answer while their app is in the background.
    void notifyInBackground(const User& user, const json& answer) const {
        if (!user.background || !gateway) return;
        const json content = answer.value("content", json::object());
        const json userInfo = {
            {"aps",
             {{"alert",
               {{"title", user.botName}, {"body", content.is_object() ? content.value("text", "") : ""}}},
              {"badge", 1},
              {"sound", "default"},
              {"category", "message"}}},
            {"push_type", "robot_message"},
            {"payload", {{"chat_id", user.account.chatId}, {"message_id", answer.value("id", "")}}}};
        for (const auto& token : user.pushTokens) gateway->send(token, userInfo.dump());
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

    // A new user with its bot and chat, stored (not yet persisted).
    User& makeUser(const std::string& firstName, const std::string& email) {
        User user;
        user.account.userId = newId("u");
        user.account.authToken = "token-" + uuid();
        user.account.firstName = firstName;
        user.account.email = email.empty() ? user.account.userId + "@example.org" : email;
        user.account.botId = newId("b");
        user.account.chatId = newId("c");
        user.profileLastUpdated = serverDate(platform::Clock::shared()->now());
        user.botLastUpdated = user.profileLastUpdated;
        user.experiments = defaultExperiments();
        const std::string id = user.account.userId;
        return users[id] = std::move(user);
    }

    // A sign-in's answer: the credentials beside the account's experiments.
    static json authAnswer(const User& user) {
        json answer = user.experiments.is_object() ? user.experiments : json::object();
        answer["user_id"] = user.account.userId;
        answer["auth_token"] = user.account.authToken;
        return answer;
    }

    User* authorized(const std::string& userId, const std::string& authToken) {
        auto found = users.find(userId);
        if (found == users.end() || authToken.empty() || found->second.account.authToken != authToken)
            return nullptr;
        return &found->second;
    }

    // The records this backend answers with are its wire samples with the user's own values.
    json profileJSON(const User& user) const {
        json profile =
            wireSampleWith("QZUserProfileEntity", {{"id", user.account.userId},
                                                   {"first_name", user.account.firstName},
                                                   {"email_settings", {{"email", user.account.email}}},
                                                   {"last_updated", user.profileLastUpdated}});
        if (const int code = pronounCode(user.pronoun)) profile["pronoun"] = code;
        if (user.birthdayStatus != "Success" || user.birthday) {
            profile["birthday_status"] = user.birthdayStatus;
            profile["birthday_iso"] = user.birthday ? json(*user.birthday) : json();
            profile["birthday_locked_until"] =
                user.birthdayLockedUntil ? json(serverDate(*user.birthdayLockedUntil)) : json();
        }
        return profile;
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

bool isAppEvent(const std::string& name) {
    return name == "application_started" || name == "chat_screen" || name == "main_screen" ||
           name == "app_background" || name == "app_foreground";
}

void handleFrame(ChatBackend::State& state, WebSocketPeer& peer, const WebSocketMessage& message) {
    json frame = message.binary ? json(json::value_t::discarded) : parseUntrusted(message.payload);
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
                    json answer = state.reply(*user, payload);
                    out.push_back(event("message", stored, token));
                    if (state.typesBeforeReplies)
                        out.push_back(event("start_typing", {{"chat_id", user->account.chatId}}));
                    if (state.holdsReplies) {
                        state.persist();
                        state.heldReplies.emplace_back(user->account.userId, std::move(answer));
                    } else {
                        user->messages.push_back(answer);
                        state.persist();
                        state.notifyInBackground(*user, answer);
                        out.push_back(event("message", answer));
                    }
                }
            } else if (eventName == "push_token") {
                std::string pushToken = stringAt(payload, "push_token");
                std::transform(pushToken.begin(), pushToken.end(), pushToken.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                const bool hex = !pushToken.empty() && pushToken.size() <= 200 &&
                                 std::all_of(pushToken.begin(), pushToken.end(),
                                             [](unsigned char c) { return std::isxdigit(c) != 0; });
                if (!hex || !payload.value("platform", json("ios")).is_string()) {
                    out.push_back(
                        event("error", errorPayload(kBadRequest, "Expected a hex push_token"), token));
                } else {
                    for (auto& [id, other] : state.users) other.pushTokens.erase(pushToken);
                    user->pushTokens.insert(pushToken);
                    state.persist();
                    out.push_back(event(eventName, json::object(), token));
                }
            } else if (isAppEvent(eventName)) {
                const bool wellFormed = (payload.is_null() || payload.is_object()) &&
                                        (eventName != "application_started" || !payload.is_object() ||
                                         !payload.contains("chat_id") || payload["chat_id"].is_string());
                if (!wellFormed) {
                    out.push_back(event("error", errorPayload(kBadRequest, "Malformed app event"), token));
                } else {
                    user->appEvents.push_back(eventName);
                    if (eventName == "app_background" || eventName == "app_foreground") {
                        user->background = eventName == "app_background";
                        state.persist();
                    }
                    out.push_back(event(eventName, json::object(), token));
                }
            } else if (state.reactions.answer(user->account, user->messages, eventName, payload, token,
                                              out)) {
                state.persist();  // reactions and rerolls change stored messages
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

// A request's JSON object body; an empty body counts as {}. Discarded for anything else.
json objectBody(const Request& request) {
    if (request.body.empty()) return json::object();
    json body = parseUntrusted(request.body);
    return body.is_object() ? body : json(json::value_t::discarded);
}

// Whether `key` is absent or a string; `value` gets the string.
bool optionalString(const json& body, const char* key, std::optional<std::string>& value) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    value = found->get<std::string>();
    return true;
}

bool isEmail(const std::string& text) {
    const auto at = text.find('@');
    return text.size() <= 254 && at != std::string::npos && at > 0 &&
           text.find('@', at + 1) == std::string::npos && text.find('.', at) != std::string::npos &&
           text.back() != '.' && std::none_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isspace(c) || c < 0x20;
           });
}

bool isPassword(const std::string& text) {
    return text.size() >= 8 && text.size() <= 128;
}

// The account actions of the signed-in user, and the checks before an account exists.
template <class Route>
void installAccountRoutes(HandlerTable& routes, const Route& route, std::weak_ptr<ChatBackend::State> weak) {
    using State = ChatBackend::State;
    const auto rightPassword = [](const User& user, const std::optional<std::string>& password) {
        return password && passwordMatches(user.passwordHash, *password);
    };

    routes.on("DELETE", "profile", route([rightPassword](State& state, User& user, const Request& request) {
                  const json body = objectBody(request);
                  std::optional<std::string> password;
                  if (body.is_discarded() || !optionalString(body, "password", password))
                      return badRequest("Expected {\"password\"} or {}");
                  if (!user.passwordHash.empty() && !rightPassword(user, password))
                      return apiError(403, kBadRequest, "Wrong password");
                  const std::string userId = user.account.userId;
                  state.users.erase(userId);
                  state.peers.erase(userId);
                  state.persist();
                  return Response::json(200, "{}");
              }));
    routes.on(
        "POST", "auth/verification/actions/check_account_info",
        platform::guardOr(weak, Response::drop(), [](State& state, const Request& request) {
            const json body = objectBody(request);
            std::optional<std::string> firstName, email, password;
            if (body.is_discarded() || !optionalString(body, "user_first_name", firstName) ||
                !optionalString(body, "email", email) || !optionalString(body, "password", password))
                return badRequest("Expected an object of texts");
            if (auto refused = state.auth->limited(ChatBackendAuth::Limit::check, request)) return *refused;
            std::lock_guard lock(state.mutex);
            json fields = json::object();
            if (firstName && (firstName->empty() || firstName->size() > 100))
                fields["user_first_name"] = {"Enter a name of 1 to 100 characters"};
            if (email && !isEmail(*email)) {
                fields["email"] = {"Enter a valid e-mail address"};
            } else if (email && std::any_of(state.users.begin(), state.users.end(), [&](const auto& entry) {
                           return entry.second.account.email == *email;
                       })) {
                fields["email"] = {"This e-mail address is already in use"};
            }
            if (password && !isPassword(*password)) fields["password"] = {"Use 8 to 128 characters"};
            if (fields.empty()) return Response::json(200, "{}");
            json answer = errorPayload(kBadRequest, "Check the highlighted fields");
            answer["fields"] = fields;
            answer["technical_message"] = "invalid fields: " + fields.dump();
            return Response::json(400, answer.dump());
        }));
    routes.on("POST", "profile/actions/set_password_and_email",
              route([](State& state, User& user, const Request& request) {
                  const json body = objectBody(request);
                  std::optional<std::string> email, password;
                  if (body.is_discarded() || !optionalString(body, "email", email) ||
                      !optionalString(body, "password", password) || !email || !password)
                      return badRequest("Expected {\"email\", \"password\"}");
                  if (!isEmail(*email) || !isPassword(*password))
                      return badRequest("Invalid e-mail or password");
                  user.account.email = *email;
                  user.passwordHash = hashPassword(*password, state.options.passwordCost);
                  user.profileLastUpdated = serverDate(platform::Clock::shared()->now());
                  state.persist();
                  return Response::json(200, state.profileJSON(user).dump());
              }));
    routes.on("POST", "profile/actions/verify_email", route([](State&, User& user, const Request&) {
                  if (!isEmail(user.account.email)) return badRequest("No e-mail address to verify");
                  return Response::json(200, "{}");
              }));
    routes.on("POST", "profile/actions/verify_password",
              route([rightPassword](State&, User& user, const Request& request) {
                  const json body = objectBody(request);
                  std::optional<std::string> password;
                  if (body.is_discarded() || !optionalString(body, "password", password) || !password)
                      return badRequest("Expected {\"password\"}");
                  if (!rightPassword(user, password)) return apiError(403, kBadRequest, "Wrong password");
                  return Response::json(200, "{}");
              }));
    routes.on("POST", "profile/actions/update_email_with_verification",
              route([rightPassword](State& state, User& user, const Request& request) {
                  const json body = objectBody(request);
                  std::optional<std::string> email, password;
                  if (body.is_discarded() || !optionalString(body, "email", email) ||
                      !optionalString(body, "password", password) || !email || !password)
                      return badRequest("Expected {\"email\", \"password\"}");
                  if (!isEmail(*email)) return badRequest("Invalid e-mail address");
                  if (!rightPassword(user, password)) return apiError(403, kBadRequest, "Wrong password");
                  user.account.email = *email;
                  user.profileLastUpdated = serverDate(platform::Clock::shared()->now());
                  state.persist();
                  return Response::json(200, state.profileJSON(user).dump());
              }));
    routes.on("POST", "profile/actions/update_password",
              route([rightPassword](State& state, User& user, const Request& request) {
                  const json body = objectBody(request);
                  std::optional<std::string> oldPassword, newPassword;
                  if (body.is_discarded() || !optionalString(body, "old_password", oldPassword) ||
                      !optionalString(body, "new_password", newPassword) || !oldPassword || !newPassword)
                      return badRequest("Expected {\"old_password\", \"new_password\"}");
                  if (!rightPassword(user, oldPassword)) return apiError(403, kBadRequest, "Wrong password");
                  if (!isPassword(*newPassword)) return badRequest("Use 8 to 128 characters");
                  user.passwordHash = hashPassword(*newPassword, state.options.passwordCost);
                  state.persist();
                  return Response::json(200, "{}");
              }));
    routes.on(
        "POST", "client_version_check/",
        platform::guardOr(weak, Response::drop(), [](State& state, const Request& request) {
            const json body = objectBody(request);
            std::optional<std::string> version, platformName;
            if (body.is_discarded() || !optionalString(body, "current_app_version", version) ||
                !optionalString(body, "user_platform", platformName) || !version)
                return badRequest("Expected {\"current_app_version\", \"user_platform\"}");
            std::lock_guard lock(state.mutex);
            if (!state.updateNotice) return Response::empty(204);
            return Response::json(
                200,
                json{{"message", state.updateNotice->message}, {"force", state.updateNotice->force}}.dump());
        }));
}

}  // namespace

namespace {

// The accounts as the auth routes see them: the users of the state, under its lock.
class StateAccounts final : public AuthAccounts {
public:
    explicit StateAccounts(std::weak_ptr<ChatBackend::State> state) : state_(std::move(state)) {}

    std::optional<Found> byEmail(const std::string& email) const override {
        return find([&](const User& user) { return !email.empty() && user.account.email == email; });
    }

    std::optional<Found> byIdentity(const std::string& localId) const override {
        return find([&](const User& user) {
            return std::find(user.identities.begin(), user.identities.end(), localId) !=
                   user.identities.end();
        });
    }

    std::optional<json> signIn(const std::string& userId) override {
        const auto state = state_.lock();
        if (!state) return std::nullopt;
        std::lock_guard lock(state->mutex);
        const auto found = state->users.find(userId);
        if (found == state->users.end()) return std::nullopt;
        User& user = found->second;
        if (user.account.authToken.empty()) {  // signed out: a new token
            user.account.authToken = "token-" + state->uuid();
            state->persist();
        }
        return ChatBackend::State::authAnswer(user);
    }

    std::optional<json> signUp(const NewAccount& account) override {
        const auto state = state_.lock();
        if (!state) return std::nullopt;
        const std::string hash =
            account.password.empty() ? "" : hashPassword(account.password, state->options.passwordCost);
        std::lock_guard lock(state->mutex);
        for (const auto& [id, user] : state->users) {
            const bool emailTaken = !account.email.empty() && user.account.email == account.email;
            const bool identityTaken =
                !account.identity.empty() && std::find(user.identities.begin(), user.identities.end(),
                                                       account.identity) != user.identities.end();
            if (emailTaken || identityTaken) return std::nullopt;
        }
        User& user = state->makeUser(account.firstName, account.email);
        user.passwordHash = hash;
        if (!account.identity.empty()) user.identities.push_back(account.identity);
        if (!account.botName.empty()) user.botName = account.botName;
        if (!account.botGender.empty()) user.gender = account.botGender;
        user.pronoun = account.pronoun;
        user.birthdayStatus = "RequestAge";
        state->persist();
        return ChatBackend::State::authAnswer(user);
    }

private:
    template <class Match>
    std::optional<Found> find(const Match& match) const {
        const auto state = state_.lock();
        if (!state) return std::nullopt;
        std::lock_guard lock(state->mutex);
        for (const auto& [id, user] : state->users)
            if (match(user)) return Found{id, user.passwordHash};
        return std::nullopt;
    }

    std::weak_ptr<ChatBackend::State> state_;
};

}  // namespace

ChatBackend::ChatBackend(Server& server, ChatBackendOptions options)
    : ChatBackend(server, std::move(options), std::filesystem::path()) {}

ChatBackend::ChatBackend(Server& server, ChatBackendOptions options, std::filesystem::path stateFolder)
    : state_(std::make_shared<State>()) {
    state_->options = std::move(options);
    state_->stateFolder = std::move(stateFolder);
    if (!state_->stateFolder.empty()) state_->load();
    gateway_ = std::make_unique<PushGateway>(server);
    state_->gateway = gateway_.get();
    std::weak_ptr<State> weak = state_;
    identity_ = std::make_shared<IdentityProvider>(
        state_->stateFolder.empty() ? std::filesystem::path() : state_->stateFolder / "identity-key");
    identity_->installRoutes(server.handlers());
    auth_ = std::make_shared<ChatBackendAuth>(std::make_shared<StateAccounts>(weak), identity_,
                                              state_->options.authLimits, state_->options.onMail);
    auth_->installRoutes(server.handlers());
    state_->auth = auth_;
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
                  const std::string before = profile.value("birthday_iso", json()).is_string()
                                                 ? profile["birthday_iso"].get<std::string>()
                                                 : std::string();
                  if (!patch(profile, request)) return apiError(400, kBadRequest, "Expected a JSON object");
                  // The status is the backend's to judge: a client's "birthday_status" is not taken.
                  const json sent = profile.value("birthday_iso", json());
                  if (sent.is_string() && (sent.get<std::string>() != before || !user.birthday)) {
                      if (auto failed = judgeBirthday(user, sent.get<std::string>())) return *failed;
                  } else if (!sent.is_null() && !sent.is_string()) {
                      return apiError(400, kBadRequest,
                                      "profile.update: validation failed for field birthday_iso");
                  }
                  user.account.firstName = stringAt(profile, "first_name");
                  user.account.email = stringAt(profile.value("email_settings", json::object()), "email");
                  user.profileLastUpdated = serverDate(platform::Clock::shared()->now());
                  state.persist();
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
                  state.persist();
                  return Response::json(200, state.botJSON(user).dump());
              }));
    routes.on("GET", "personal_bot_chat", route([](State& state, User& user, const Request&) {
                  return Response::json(200, state.chatJSON(user).dump());
              }));
    routes.on("POST", "logout", route([](State& state, User& user, const Request&) {
                  user.account.authToken.clear();
                  state.persist();
                  return Response::empty(204);
              }));
    installAccountRoutes(routes, route, weak);
    state_->reactions.installRoutes(routes, [route](ChatBackendReactions::Route body) {
        return route(
            [body](State&, User& user, const Request& request) { return body(user.account, request); });
    });
    state_->appRecords.installRoutes(routes, [route](ChatBackendAppRecords::Route body) {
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

ChatBackendAppRecords& ChatBackend::appRecords() {
    return state_->appRecords;
}

void ChatBackend::pushRecord(const std::string& userId, const std::string& eventName) {
    const auto body = ChatBackendAppRecords::socketBody(eventName);
    if (!body) throw std::invalid_argument("no record body for the event " + eventName);
    push(userId, eventName, *body);
}

ChatAccount ChatBackend::addUser(const std::string& firstName, const std::string& email) {
    std::lock_guard lock(state_->mutex);
    const ChatAccount account = state_->makeUser(firstName, email).account;
    state_->persist();
    return account;
}

void ChatBackend::revokeToken(const std::string& userId) {
    std::lock_guard lock(state_->mutex);
    if (auto found = state_->users.find(userId); found != state_->users.end())
        found->second.account.authToken.clear();
    state_->persist();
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

void ChatBackend::setTypesBeforeReplies(bool types) {
    std::lock_guard lock(state_->mutex);
    state_->typesBeforeReplies = types;
}

void ChatBackend::setHoldsReplies(bool holds) {
    std::lock_guard lock(state_->mutex);
    state_->holdsReplies = holds;
}

std::size_t ChatBackend::releaseHeldReplies() {
    std::vector<std::pair<std::string, json>> released;
    {
        std::lock_guard lock(state_->mutex);
        released.swap(state_->heldReplies);
        for (const auto& [userId, answer] : released) {
            auto user = state_->users.find(userId);
            if (user == state_->users.end()) continue;
            user->second.messages.push_back(answer);
            state_->notifyInBackground(user->second, answer);
        }
        state_->persist();
    }
    for (const auto& [userId, answer] : released) push(userId, "message", answer.dump());
    return released.size();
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
    if (auto found = state_->users.find(userId); found != state_->users.end())
        found->second.messages.push_back(json::parse(messageJSON));
    state_->persist();
}

std::optional<ChatAccount> ChatBackend::account(const std::string& email) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& [id, user] : state_->users)
        if (user.account.email == email) return user.account;
    return std::nullopt;
}

void ChatBackend::setPassword(const std::string& userId, const std::string& password) {
    std::lock_guard lock(state_->mutex);
    if (auto found = state_->users.find(userId); found != state_->users.end())
        found->second.passwordHash =
            password.empty() ? "" : hashPassword(password, state_->options.passwordCost);
    state_->persist();
}

std::vector<std::string> ChatBackend::pushTokens(const std::string& userId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->users.find(userId);
    if (found == state_->users.end()) return {};
    return {found->second.pushTokens.begin(), found->second.pushTokens.end()};
}

std::vector<std::string> ChatBackend::appEvents(const std::string& userId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->users.find(userId);
    return found == state_->users.end() ? std::vector<std::string>() : found->second.appEvents;
}

bool ChatBackend::isInBackground(const std::string& userId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->users.find(userId);
    return found != state_->users.end() && found->second.background;
}

void ChatBackend::setUpdateNotice(std::optional<UpdateNotice> notice) {
    std::lock_guard lock(state_->mutex);
    state_->updateNotice = std::move(notice);
}

ChatBackendAuth& ChatBackend::auth() {
    return *auth_;
}

const IdentityProvider& ChatBackend::identityProvider() const {
    return *identity_;
}

std::vector<std::string> ChatBackend::identities(const std::string& userId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->users.find(userId);
    return found == state_->users.end() ? std::vector<std::string>() : found->second.identities;
}

std::string ChatBackend::pronoun(const std::string& userId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->users.find(userId);
    return found == state_->users.end() ? std::string() : found->second.pronoun;
}

PushGateway& ChatBackend::pushGateway() {
    return *gateway_;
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
