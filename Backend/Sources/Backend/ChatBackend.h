#pragma once

#include "Backend/ChatBackendAuth.h"
#include "Backend/PasswordHash.h"
#include "Backend/PushGateway.h"
#include "Backend/Server.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::backend {

class ChatBackendAppRecords;
class ChatBackendReactions;
class IdentityProvider;
struct MediaRoutes;

// One signed-up user with the personal bot and chat the backend made for them.
struct ChatAccount {
    std::string userId;
    std::string authToken;
    std::string email;
    std::string firstName;
    std::string botId;
    std::string chatId;
};

struct ChatBackendOptions {
    // The prefix shared with the app from which the "security_token" of "init" is made; empty:
    // the token is not checked.
    std::string securityTokenPrefix;
    // The constant shared with the app from which the "X-Timestamp-Hash" header is made; empty:
    // the header is not checked.
    std::string requestHashConstant;
    // What the bot answers to a text; default: the text itself.
    std::function<std::string(const std::string&)> botReply;
    // The cost of the argon2id hashes passwords are kept as.
    PasswordCost passwordCost = PasswordCost::interactive();
    AuthLimits authLimits;
    // Told of every mail the backend sends (the program prints the one-time links).
    std::function<void(const Mail&)> onMail;
};

// The answer of "client_version_check/" while a notice is set: the app asks the person to update.
struct UpdateNotice {
    std::string message;
    bool force = false;
};

// The chat protocol of the local backend, in memory: users with their personal bot, profile and
// chat; the socket events "init" (the session handshake), "message" (answered with the stored
// message, then the bot's reply pushed as a "message" event; a client token the chat already holds
// is refused with code 11000) and "error" (code 1: unauthorized);
// and the REST routes of the profile, the personal bot, the personal chat and logout.
//
// The app's own events: "push_token" keeps the device's token for the user (a token moves to the
// last user who sent it); "application_started", "chat_screen", "main_screen", "app_background"
// and "app_foreground" are recorded, the last two setting whether the user's app is in the
// background. While it is, every bot answer also goes to the user's devices through the push
// gateway as a "robot_message" notification. The account actions ("profile/actions/...",
// "auth/verification/actions/check_account_info", DELETE "profile") check what they are given;
// "client_version_check/" answers 204, or the update notice a test set. The sign-in and sign-up
// routes are ChatBackendAuth's; passwords are kept only as argon2id hashes.
//
// Every socket event must carry "auth" with a "device_id", and the user's "user_id" and
// "auth_token"; every REST request the "X-Device-Id", "X-User-Id" and "X-Auth-Token" headers.
// Safe to use from any thread while the server runs.
class ChatBackend {
public:
    // Installs the socket handler and the routes on `server` (before or after it starts).
    explicit ChatBackend(Server& server, ChatBackendOptions options = {});
    // The same, keeping the users, their chats and push tokens in `stateFolder` across runs
    // ("chat.json", replaced whole and flushed on every change, so a killed backend loses nothing it
    // has answered). Throws std::runtime_error when the folder holds state that cannot be read: it
    // is left as it is.
    ChatBackend(Server& server, ChatBackendOptions options, std::filesystem::path stateFolder);
    ~ChatBackend();
    ChatBackend(const ChatBackend&) = delete;
    ChatBackend& operator=(const ChatBackend&) = delete;

    ChatAccount addUser(const std::string& firstName = "Alex", const std::string& email = "");
    // Makes the user's token invalid: their next event or request is unauthorized.
    void revokeToken(const std::string& userId);
    // The messages of the user's chat as JSON texts, in the order they were stored.
    std::vector<std::string> messages(const std::string& userId) const;
    // Sends an event (its payload as JSON text) to every connection the user has spoken on.
    void push(const std::string& userId, const std::string& eventName, const std::string& payloadJSON);
    // Refuses the next `count` "message" events with an error event of `errorCode`; none: an error
    // event without a payload.
    void rejectNextMessages(int count, std::optional<int> errorCode = 2);
    // While on, "message" events are taken in but neither answered nor stored.
    void setIgnoresMessages(bool ignores);
    // While on, the bot announces each reply with a "start_typing" event ({"chat_id"}) pushed just
    // before it.
    void setTypesBeforeReplies(bool types);
    // While on, the bot's replies wait (stored nowhere, sent nowhere) until released; the user's own
    // messages are stored and confirmed as usual.
    void setHoldsReplies(bool holds);
    // Stores and pushes the replies held so far, oldest first; answers how many there were.
    std::size_t releaseHeldReplies();
    // Closes every socket connection at once, without a closing handshake.
    void dropConnections();
    // Stores a message (JSON text) at the end of the user's chat, as history to page through.
    void addMessage(const std::string& userId, const std::string& messageJSON);
    // The "init" events received so far, as JSON texts of their payloads.
    std::vector<std::string> receivedInits() const;

    // The "security_token" the app sends for a device: Base64 (64-character lines, CR LF) of the
    // SHA-512 digest of the prefix followed by the device id.
    static std::string securityToken(const std::string& prefix, const std::string& deviceId);
    // The "X-Timestamp-Hash" for a device: lower-case hex MD5 of the constant followed by the device id.
    static std::string requestHash(const std::string& constant, const std::string& deviceId);

    // A user made before (this run or, with a state folder, an earlier one), by e-mail.
    std::optional<ChatAccount> account(const std::string& email) const;
    // Sets the password the account actions and the password sign-in check (kept as its hash).
    void setPassword(const std::string& userId, const std::string& password);
    // The device tokens the user's app sent with "push_token".
    std::vector<std::string> pushTokens(const std::string& userId) const;
    // The names of the app events the user's app sent, in order.
    std::vector<std::string> appEvents(const std::string& userId) const;
    bool isInBackground(const std::string& userId) const;
    // None: "client_version_check/" answers 204.
    void setUpdateNotice(std::optional<UpdateNotice> notice);
    PushGateway& pushGateway();
    // The sign-in and sign-up routes, with their test controls (mails, single-use tokens).
    ChatBackendAuth& auth();
    // The external identity service the external sign-ins trust ("/identity/v1/...").
    const IdentityProvider& identityProvider() const;
    // The external identities ("local ids") that sign in to the user's account.
    std::vector<std::string> identities(const std::string& userId) const;
    // The pronoun the user signed up with; empty when none.
    std::string pronoun(const std::string& userId) const;

    // Reactions, rerolls, dialog versions, room music and chat suggestions, with their test controls.
    ChatBackendReactions& reactions();
    // The app's own REST records (feature flags, interests, help, store front, ...), with their test
    // controls.
    ChatBackendAppRecords& appRecords();
    // Pushes the sample body of a socket event the app parses into a record ("navigation_popup",
    // "advanced_ai_messages", ...; see ChatBackendAppRecords::socketBody) to the user's connections.
    void pushRecord(const std::string& userId, const std::string& eventName);
    // Media routes: the next `count` requests answer 500; how many requests a route received
    // ("images", "level", "public", "media_preview").
    void failNextMediaRequests(int count);
    int mediaRequestCount(const std::string& route) const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<MediaRoutes> media_;
    std::unique_ptr<PushGateway> gateway_;
    std::shared_ptr<IdentityProvider> identity_;
    std::shared_ptr<ChatBackendAuth> auth_;
};

}  // namespace mirevan::backend
