#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesLoader.h>
#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>
#include <Mirevan/Model/Entities/QZWidgetEntity.h>
#include <Mirevan/Tests/FakeMessageEntity.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirevan::ChatListTesting {

// A message whose widget the test names; no widget without an id.
struct WidgetMessage : FakeMessage {
    std::shared_ptr<QZWidgetEntity> widgetEntity;
    std::shared_ptr<QZWidgetEntity> widget() const override { return widgetEntity; }
};

// The chat's stored messages, newest last, selected as the store's fetch does it.
class StoredChatMessages final : public Chat::ChatMessageEnititesFetcher {
public:
    std::vector<std::shared_ptr<WidgetMessage>> stored;
    std::size_t total = 0;
    std::optional<std::string> earliest;

    std::size_t totalEnititiesCount() const override { return total; }
    std::optional<std::string> earliestMessageId() const override { return earliest; }
    std::vector<std::shared_ptr<const MessageEntity>> fetch(std::size_t limit,
                                                            std::optional<platform::Date> since) override {
        total = stored.size();
        earliest = stored.empty() ? std::nullopt : std::optional(stored.front()->server);
        std::vector<std::shared_ptr<const MessageEntity>> taken;
        for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
            if (taken.size() >= limit && (!since || (*it)->when < *since)) break;
            taken.push_back(*it);
        }
        return {taken.rbegin(), taken.rend()};
    }
    // A new newest message of the bot (`incoming`) or the user, a second after the one before.
    std::shared_ptr<WidgetMessage> append(bool incoming, std::string text) {
        add(1);
        auto message = stored.back();
        message->isIncoming = incoming;
        message->body = std::move(text);
        return message;
    }
    // Older history stored before the oldest message, as a page from the server lands.
    void prepend(std::size_t count) {
        const double oldest = stored.empty() ? 1000 : stored.front()->when.timeIntervalSince1970();
        for (std::size_t i = 1; i <= count; ++i) {
            auto message = std::make_shared<WidgetMessage>();
            message->client = "H" + std::to_string(prepended + i);
            message->server = "HS" + std::to_string(prepended + i);
            message->when = platform::Date(oldest - static_cast<double>(i));
            message->isIncoming = i % 2 == 0;
            stored.insert(stored.begin(), message);
        }
        prepended += count;
    }
    std::size_t prepended = 0;
    void add(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto message = std::make_shared<WidgetMessage>();
            const auto n = stored.size() + 1;
            message->client = "C" + std::to_string(n);
            message->server = "S" + std::to_string(n);
            message->when = platform::Date(1000.0 + static_cast<double>(n));
            stored.push_back(message);
        }
    }
};

class RecordingHistoryLoader final : public ChatMessagesHistoryLoader {
public:
    bool more = true;
    std::vector<std::pair<unsigned, std::optional<std::string>>> loads;
    std::vector<unsigned> reloads;
    bool hasMore() const override { return more; }
    void load(unsigned limit, const std::optional<std::string>& before) override {
        loads.emplace_back(limit, before);
    }
    void reloadNewest(unsigned limit) override { reloads.push_back(limit); }
};

}  // namespace mirevan::ChatListTesting
