#pragma once

#include "Backend/HandlerTable.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::backend {

struct ChatAccount;

// The app's own REST records on the local backend, answered from the wire samples: "feature_flags",
// "get_help", "user_interests" (GET, and POST {"interests": [ids]} answering the text OK),
// "relationship_statuses", "store/storefront_v2", "store/gem_conversions",
// "3d_avatar_v2/binaries/ios" and PUT "feature_state" (kept per user and answered back). Also the
// bodies of the socket events the app parses into records. ChatBackend owns one. Safe from any thread.
class ChatBackendAppRecords {
public:
    using Route = std::function<Response(const ChatAccount&, const Request&)>;
    using Authorize = std::function<HandlerTable::Handler(Route)>;

    void installRoutes(HandlerTable& routes, const Authorize& authorized);

    // The sample body of a socket event the app parses into a record ("navigation_popup",
    // "save_chat_item_success", "advanced_ai_messages", "diary_unread_update",
    // "voice_message_recognized"), as JSON text; none for another name.
    static std::optional<std::string> socketBody(const std::string& eventName);

    // --- test controls
    // The user's interests as "user_interests" lists them (the sample's until the user saves).
    nlohmann::json interests(const std::string& userId) const;
    // The feature state the user's app put last; null when none.
    nlohmann::json featureState(const std::string& userId) const;
    // The user's remote feature flags by name (the sample's by default).
    void setFeatureFlags(const std::string& userId, std::map<std::string, bool> flags);
    // Flags every user without flags of their own gets on top of the sample's (a run's options).
    void setDefaultFeatureFlags(std::map<std::string, bool> flags);
    // The next `count` requests of a route (method, path below the API root) answer `status`
    // (0: the connection is closed without an answer; -1: held open without an answer).
    void failNextRequests(const std::string& method, const std::string& path, int status, int count);
    // How many requests a route received.
    int requestCount(const std::string& method, const std::string& path) const;

private:
    // Counts the request; an injected failure of the route, if one is due.
    std::optional<Response> begin(const std::string& method, const std::string& path);

    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json> interests_;
    std::map<std::string, nlohmann::json> featureStates_;
    std::map<std::string, std::map<std::string, bool>> featureFlags_;
    std::map<std::string, bool> defaultFeatureFlags_;
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> failures_;  // status, count
    std::map<std::pair<std::string, std::string>, int> requestCounts_;
};

}  // namespace mirevan::backend
