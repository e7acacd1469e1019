#pragma once

#include <Core/Date.h>
#include <Reactive/Disposable.h>

#include <memory>
#include <optional>

namespace mirevan {

class QZChatHistorySyncHandler;
class QZEntityStorageService;
class QZSocketClient;
class QZSyncService;

// Each time the session is (again) connected, loads the personal chat's history since the newest
// stored message the server holds, page by page: the bot's replies pushed on a connection that was
// then cut never arrived as pushes, and a message the server confirmed only as already held gets its
// server id there. A gap longer than kMaxPages pages rebuilds the stored chat from the oldest page
// loaded, as any page that does not join the stored conversation does. Main thread.
class QZChatCatchUpService : public std::enable_shared_from_this<QZChatCatchUpService> {
public:
    static constexpr unsigned kPageLimit = 50;
    static constexpr unsigned kMaxPages = 20;

    QZChatCatchUpService(std::shared_ptr<QZSocketClient> socketClient,
                         std::shared_ptr<QZSyncService> syncService,
                         std::shared_ptr<QZEntityStorageService> storage);
    ~QZChatCatchUpService();

    void wakeUp();

private:
    void catchUp();

    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZSyncService> syncService_;
    std::shared_ptr<QZEntityStorageService> storage_;
    platform::DisposablePtr connected_;
    platform::DisposablePtr load_;
    // Where the catch-up under way (or the last one, which failed) started.
    std::optional<platform::Date> unfinishedSince_;
};

}  // namespace mirevan
