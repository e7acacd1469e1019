#include "Backend/ChatBackendHistory.h"
#include "Backend/WireSamples.h"

#include <algorithm>

namespace mirevan::backend {

namespace {

using nlohmann::json;

std::string timestampOf(const json& message) {
    const auto meta = message.find("meta");
    if (meta == message.end() || !meta->is_object()) return {};
    const auto timestamp = meta->find("timestamp");
    return timestamp != meta->end() && timestamp->is_string() ? timestamp->get<std::string>() : std::string();
}

json error(int code, const std::string& message) {
    return {{"error_code", code}, {"error_message", message}};
}

json historyPage(const json& payload, const std::string& chatId, const std::vector<json>& messages,
                 const std::map<std::string, std::string>& reactions, const std::string& now) {
    if (!payload.is_object() || payload.value("chat_id", json()) != chatId) return error(3, "Unknown chat");
    const auto limitValue = payload.value("limit", json(20));
    const std::size_t limit = limitValue.is_number_unsigned() ? limitValue.get<std::size_t>() : 20;

    std::size_t end = messages.size();
    if (const auto last = payload.find("last_message_id"); last != payload.end() && !last->is_null()) {
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const json& message) {
            return message.value("id", json()) == *last;
        });
        if (found == messages.end()) return error(3, "Unknown message");
        end = static_cast<std::size_t>(found - messages.begin());
    }
    const std::size_t begin = end > limit ? end - limit : 0;

    json page = {{"more", begin > 0},
                 {"messages", json::array()},
                 {"limit", limit},
                 {"days", json::array()},
                 {"message_reactions", json::array()}};
    for (std::size_t i = begin; i < end; ++i) {
        page["messages"].push_back(messages[i]);
        const auto id = messages[i].value("id", std::string());
        if (const auto reaction = reactions.find(id); reaction != reactions.end())
            page["message_reactions"].push_back(wireSampleWith(
                "QZMessageReactionEntity", {{"message_id", id}, {"reaction", reaction->second}}));
    }
    if (begin < end) {
        page["from"] = timestampOf(messages[begin]);
        page["to"] = end == messages.size() ? now : timestampOf(messages[end - 1]);
    }
    return page;
}

}  // namespace

std::optional<std::pair<std::string, json>> chatHistoryAnswer(
    const std::string& eventName, const json& payload, const std::string& chatId,
    const std::vector<json>& messages, const std::map<std::string, std::string>& reactions,
    const std::string& now) {
    if (eventName != "history") return std::nullopt;
    auto page = historyPage(payload, chatId, messages, reactions, now);
    return std::pair{page.contains("error_code") ? std::string("error") : eventName, std::move(page)};
}

}  // namespace mirevan::backend
