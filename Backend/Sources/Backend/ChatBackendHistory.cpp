#include "Backend/ChatBackendHistory.h"
#include "Backend/WireSamples.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace mirevan::backend {

namespace {

using nlohmann::json;

std::string timestampOf(const json& message) {
    const auto meta = message.find("meta");
    if (meta == message.end() || !meta->is_object()) return {};
    const auto timestamp = meta->find("timestamp");
    return timestamp != meta->end() && timestamp->is_string() ? timestamp->get<std::string>() : std::string();
}

// The instant a timestamp names, in seconds since 1970 ("2026-01-01T00:00:05Z",
// "2026-01-01T00:00:05.100Z"); texts of one instant differ with and without fractional seconds, so
// dates are compared by this, never as text. 0 for a text that is no such date.
double instantOf(const std::string& timestamp) {
    std::tm parts{};
    int consumed = 0;
    if (std::sscanf(timestamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6)
        return 0;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    double fraction = 0;
    std::size_t at = static_cast<std::size_t>(consumed);
    if (at < timestamp.size() && timestamp[at] == '.') {
        double scale = 0.1;
        for (++at; at < timestamp.size() && std::isdigit(static_cast<unsigned char>(timestamp[at])); ++at) {
            fraction += scale * (timestamp[at] - '0');
            scale /= 10;
        }
    }
    return static_cast<double>(timegm(&parts)) + fraction;
}

json error(int code, const std::string& message) {
    return {{"error_code", code}, {"error_message", message}};
}

json historyPage(const json& payload, const std::string& chatId, const std::vector<json>& messages,
                 const std::map<std::string, std::string>& reactions, const std::string& now) {
    if (!payload.is_object() || payload.value("chat_id", json()) != chatId) return error(3, "Unknown chat");
    const auto limitValue = payload.value("limit", json(20));
    const std::size_t limit = limitValue.is_number_unsigned() ? limitValue.get<std::size_t>() : 20;

    // Pages follow the messages' dates (ties in the order they were stored), not the order they
    // arrived in: a message written during an outage arrives late but is dated when it was written.
    // A page never splits messages of one date, so its range holds every message dated within it.
    std::vector<double> instants(messages.size());
    for (std::size_t i = 0; i < instants.size(); ++i) instants[i] = instantOf(timestampOf(messages[i]));
    std::vector<std::size_t> byDate(messages.size());
    for (std::size_t i = 0; i < byDate.size(); ++i) byDate[i] = i;
    std::stable_sort(byDate.begin(), byDate.end(),
                     [&](std::size_t a, std::size_t b) { return instants[a] < instants[b]; });
    const auto dateAt = [&](std::size_t position) { return timestampOf(messages[byDate[position]]); };
    const auto instantAt = [&](std::size_t position) { return instants[byDate[position]]; };

    std::size_t end = byDate.size();
    if (const auto last = payload.find("last_message_id"); last != payload.end() && !last->is_null()) {
        const auto found = std::find_if(byDate.begin(), byDate.end(), [&](std::size_t index) {
            return messages[index].value("id", json()) == *last;
        });
        if (found == byDate.end()) return error(3, "Unknown message");
        end = static_cast<std::size_t>(found - byDate.begin());
        while (end > 0 && instantAt(end - 1) == instantAt(end)) --end;
    }
    std::size_t begin = end > limit ? end - limit : 0;
    while (begin > 0 && begin < end && instantAt(begin - 1) == instantAt(begin)) --begin;

    json page = {{"more", begin > 0},
                 {"messages", json::array()},
                 {"limit", limit},
                 {"days", json::array()},
                 {"message_reactions", json::array()}};
    for (std::size_t position = begin; position < end; ++position) {
        const auto& message = messages[byDate[position]];
        page["messages"].push_back(message);
        const auto id = message.value("id", std::string());
        if (const auto reaction = reactions.find(id); reaction != reactions.end())
            page["message_reactions"].push_back(wireSampleWith(
                "QZMessageReactionEntity", {{"message_id", id}, {"reaction", reaction->second}}));
    }
    if (begin < end) {
        page["from"] = dateAt(begin);
        page["to"] = end == byDate.size() ? now : dateAt(end - 1);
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
