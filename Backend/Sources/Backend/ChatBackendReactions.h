#pragma once

#include "Backend/HandlerTable.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::backend {

struct ChatAccount;

// The reactions, rerolls, dialog versions, room music and chat suggestions of the local backend:
// the socket events "message_reaction", "reroll", "chat_suggestions_list" and
// "start_chat_suggestion", and the REST routes "dialog_version" (GET, PATCH) and "media/music".
// ChatBackend owns one and hands it the events of signed-in users. Safe from any thread.
class ChatBackendReactions {
public:
    struct DialogVersion {
        std::string id;
        std::string name;
    };
    struct MusicTrack {
        std::string id;
        std::string name;
        std::string url;
    };
    // A REST body of a signed-in user, and what wraps it in the backend's checks.
    using Route = std::function<Response(const ChatAccount&, const Request&)>;
    using Authorize = std::function<HandlerTable::Handler(Route)>;

    ChatBackendReactions();

    void installRoutes(HandlerTable& routes, const Authorize& authorized);
    // Answers a socket event of `account` into `out` (frames); false when it is not one of these.
    // `messages` are the user's stored messages; a reroll changes the bot's message in place.
    bool answer(const ChatAccount& account, std::vector<nlohmann::json>& messages,
                const std::string& eventName, const nlohmann::json& payload, const std::string& token,
                std::vector<nlohmann::json>& out);

    // --- test controls
    // The reactions the server holds for the user: message id to wire name.
    std::map<std::string, std::string> reactions(const std::string& userId) const;
    // Gives the user's message a reaction (wire name) as if one of their devices had set it.
    void setReaction(const std::string& userId, const std::string& messageId, const std::string& name);
    // Refuses the next `count` "message_reaction" events with an error event.
    void rejectNextReactions(int count);
    // While on, "reroll" events are taken in and never answered.
    void setIgnoresRerolls(bool ignores);
    // The topics "chat_suggestions_list" answers with.
    void setSuggestions(std::vector<std::map<std::string, std::string>> suggestions);
    // The payloads of "start_chat_suggestion" events, as JSON texts.
    std::vector<std::string> startedSuggestions() const;
    void setDialogVersions(std::vector<DialogVersion> versions);
    // The version the user chose last, empty when none.
    std::string dialogVersion(const std::string& userId) const;
    void setMusicTracks(std::vector<MusicTrack> tracks);
    // The next `count` requests of a route (method, path below the API root) answer `status`
    // (0: the connection is closed without an answer).
    void failNextRequests(const std::string& method, const std::string& path, int status, int count);

private:
    // An injected failure of the route, if one is due.
    std::optional<Response> failure(const std::string& method, const std::string& path);

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, std::string>> reactions_;
    int rejectReactions_ = 0;
    bool ignoresRerolls_ = false;
    std::map<std::string, int> rerollCounts_;
    std::map<std::string, std::string> initialTexts_;
    std::vector<std::map<std::string, std::string>> suggestions_;
    std::vector<std::string> startedSuggestions_;
    std::vector<DialogVersion> dialogVersions_;
    std::map<std::string, std::string> chosenVersions_;
    std::vector<MusicTrack> musicTracks_;
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> failures_;  // status, count
};

}  // namespace mirevan::backend
