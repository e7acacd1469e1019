#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesLoader.h>

#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

#include <Runtime/Guard.h>

namespace mirevan::Chat {

MessagesLoader::MessagesLoader(std::shared_ptr<QZChatHistorySyncHandler> syncHandler)
    : syncHandler_(std::move(syncHandler)) {}

MessagesLoader::~MessagesLoader() = default;

void MessagesLoader::load(unsigned limit, const std::optional<std::string>& before) {
    // A load without an id (nothing stored, or the oldest message not yet numbered) goes through the
    // same guard: unguarded, every rebuild while it runs, its own answer's included, would ask again.
    loadNextPage(limit, before);
}

void MessagesLoader::reloadNewest(unsigned limit) {
    (void)syncHandler_->loadWithLimit(limit, std::nullopt).start();
}

void MessagesLoader::loadNextPage(unsigned limit, const std::optional<std::string>& before) {
    if (loadNextInProgress_.exchange(true)) return;
    using Event = platform::Event<bool, platform::ErrorObject>;
    (void)syncHandler_->loadWithLimit(limit, before)
        .start(platform::guard(weak_from_this(), [](MessagesLoader& self, const Event& event) {
            if (event.isValue())
                self.hasMore_.store(event.get());
            else
                self.loadNextInProgress_.store(false);
        }));
}

}  // namespace mirevan::Chat
