#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirevan::backend {

// The answers of the chat-history area of the local backend. For an event of that area, the answer's
// event name and payload; none for every other event.
//
// "history" {"chat_id", "limit", "last_message_id"?}: the `limit` messages of the chat before the
// one with that id (the newest without one), oldest first, with "more", "from" and "to" (the newest
// page reaches up to now), "limit", "days" and "message_reactions" (the `reactions` held for the
// page's messages, by message id).
std::optional<std::pair<std::string, nlohmann::json>> chatHistoryAnswer(
    const std::string& eventName, const nlohmann::json& payload, const std::string& chatId,
    const std::vector<nlohmann::json>& messages, const std::map<std::string, std::string>& reactions,
    const std::string& now);

}  // namespace mirevan::backend
