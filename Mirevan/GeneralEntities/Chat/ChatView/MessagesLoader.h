#pragma once

#include <Reactive/Disposable.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZChatHistorySyncHandler;

// Pages older history of the open chat from the server into the entity store.
class ChatMessagesHistoryLoader {
public:
    virtual ~ChatMessagesHistoryLoader() = default;
    // Whether the server may hold messages older than the stored ones.
    virtual bool hasMore() const = 0;
    // Asks for up to `limit` messages before the stored message `before` (the newest without one).
    virtual void load(unsigned limit, const std::optional<std::string>& before) = 0;
    // Loads the newest `limit` messages again, e.g. after the connection came back; the outcome is
    // not observed.
    virtual void reloadNewest(unsigned limit) = 0;
};

namespace Chat {

// Remembers whether older history exists and keeps page loads from overlapping. Called from the data
// source's queue; answers arrive on the object layer's queues.
class MessagesLoader final : public ChatMessagesHistoryLoader,
                             public std::enable_shared_from_this<MessagesLoader> {
public:
    explicit MessagesLoader(std::shared_ptr<QZChatHistorySyncHandler> syncHandler);
    ~MessagesLoader() override;

    bool hasMore() const override { return hasMore_.load(); }
    void load(unsigned limit, const std::optional<std::string>& before) override;
    void reloadNewest(unsigned limit) override;

    bool isLoading() const { return loadNextInProgress_.load(); }

private:
    void loadNextPage(unsigned limit, const std::optional<std::string>& before);

    std::shared_ptr<QZChatHistorySyncHandler> syncHandler_;
    std::atomic<bool> hasMore_{true};
    std::atomic<bool> loadNextInProgress_{false};
};

}  // namespace Chat
}  // namespace mirevan
