#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace mirevan {
namespace {

namespace db = platform::db;

using ClientIds = std::set<std::string>;

// The chat's stored messages a page may remove, read when the page is asked for: the answer comes
// later, and what was confirmed or received meanwhile may be newer than the page.
std::shared_ptr<const ClientIds> removableByPage(const std::string& chatId) {
    auto removable = std::make_shared<ClientIds>();
    const auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    for (const auto& stored :
         database->objects<QZMessageEntity>().where("parentChat.id = %@", chatId).toVector())
        if (mayBeDroppedByHistory(*stored)) removable->insert(stored->clientID);
    return removable;
}

// A page that starts after the newest delivered message does not join the stored conversation: the
// chat is rebuilt from this page onwards. Messages the server has not confirmed are in no page yet,
// so they stay.
void dropConversationNotJoinedBy(db::DatabaseInstance& database, const std::string& chatId,
                                 std::optional<platform::Date> pageStart, const ClientIds& removable) {
    if (!pageStart) return;
    const auto newestDelivered = database.objects<QZMessageEntity>()
                                     .where("parentChat.id = %@ AND status = %@", chatId, 3)
                                     .sorted({{"date", false}, {"dateOrder", false}})
                                     .first();
    if (!newestDelivered || !(newestDelivered->date < *pageStart)) return;
    for (const auto& stored :
         database.objects<QZMessageEntity>().where("parentChat.id = %@", chatId).toVector()) {
        if (!mayBeDroppedByHistory(*stored) || !removable.contains(stored->clientID)) continue;
        database.cascadeDelete(*stored, false);
    }
}

using Page = QZChatHistorySyncHandler::Page;

// The server id of the page's oldest message: where the page before it ends.
std::optional<std::string> oldestServerId(const QZChatHistoryResponse& page) {
    if (!page.messagesJSON || !page.messagesJSON->is_array()) return std::nullopt;
    for (const auto& message : *page.messagesJSON) {
        const auto id = message.is_object() ? message.find("id") : message.end();
        if (message.is_object() && id != message.end() && id->is_string() &&
            !id->get_ref<const std::string&>().empty())
            return id->get<std::string>();
    }
    return std::nullopt;
}

// Maps one page and stores it with its reactions in one write transaction.
platform::SignalProducer<bool, platform::ErrorObject> store(
    const std::shared_ptr<QZEntityStorageService>& storage, const std::string& chatId,
    const std::shared_ptr<const ClientIds>& removable, const Page& page) {
    using Stored = platform::SignalProducer<bool, platform::ErrorObject>;
    if (!page) return Stored::value(false);
    std::vector<std::shared_ptr<QZMessageEntity>> messages;
    try {
        for (auto& entity :
             QZEntityMapperService::mapEntities(QZMessageEntity::schema(), *page->messagesJSON))
            messages.push_back(std::static_pointer_cast<QZMessageEntity>(entity));
    } catch (const platform::ErrorObject& error) {
        return Stored::error(error);
    }
    const auto reactions = page->reactions;
    const auto from = page->from;
    const bool haveMore = page->haveMore;
    return storage->storageOperation()
        .beginWriteTransaction()
        .appendBlock([reactions, chatId, from, removable](db::DatabaseInstance& database) {
            // First, so that the page's messages take up their reactions.
            for (const auto& reaction : reactions) database.add(reaction, db::UpdatePolicy::update);
            dropConversationNotJoinedBy(database, chatId, from, *removable);
        })
        .importHistoryChunkArrayFromMessagesSignal(QZMessagesSignal::value(std::move(messages)), from,
                                                   page->to, removable)
        .commitWriteTransaction()
        .execute()
        .map([haveMore](platform::Void) { return haveMore; });
}

}  // namespace

QZChatHistorySyncHandler::QZChatHistorySyncHandler(std::string chatId,
                                                   std::shared_ptr<QZSocketClient> socketClient,
                                                   std::shared_ptr<QZEntityStorageService> storage)
    : dispatcher_(QZChatHistoryEventDispatcher::make(std::move(chatId), std::move(socketClient))),
      storage_(std::move(storage)) {}

platform::SignalProducer<bool, platform::ErrorObject> QZChatHistorySyncHandler::loadWithLimit(
    unsigned limit, const std::optional<std::string>& lastMessageId) const {
    auto storage = storage_;
    auto chatId = dispatcher_->chatId();
    auto removable = removableByPage(chatId);
    return dispatcher_->loadWithLimit(limit, lastMessageId)
        .flatMap(platform::FlattenStrategy::concat,
                 [storage, chatId, removable](const Page& page) {
                     return store(storage, chatId, removable, page);
                 })
        .replay();
}

platform::SignalProducer<bool, platform::ErrorObject> QZChatHistorySyncHandler::loadSince(
    std::optional<platform::Date> since, unsigned limit, unsigned maxPages) const {
    using Stored = platform::SignalProducer<bool, platform::ErrorObject>;
    auto storage = storage_;
    auto chatId = dispatcher_->chatId();
    auto removable = removableByPage(chatId);
    return collectPages(dispatcher_, limit, since, std::nullopt, {}, std::max(maxPages, 1u))
        .flatMap(platform::FlattenStrategy::concat,
                 [storage, chatId, removable](std::vector<Page> pages) {
                     if (pages.empty()) return Stored::value(false);
                     const bool haveMore = pages.back()->haveMore;
                     std::reverse(pages.begin(), pages.end());
                     return platform::SignalProducer<Page, platform::ErrorObject>::values(std::move(pages))
                         .flatMap(platform::FlattenStrategy::concat,
                                  [storage, chatId, removable](const Page& page) {
                                      return store(storage, chatId, removable, page);
                                  })
                         .filter([](bool) { return false; })
                         .then(Stored::value(haveMore));
                 })
        .replay();
}

platform::SignalProducer<std::vector<QZChatHistorySyncHandler::Page>, platform::ErrorObject>
QZChatHistorySyncHandler::collectPages(std::shared_ptr<QZChatHistoryEventDispatcher> dispatcher,
                                       unsigned limit, std::optional<platform::Date> since,
                                       std::optional<std::string> lastMessageId, std::vector<Page> pages,
                                       unsigned pagesLeft) {
    using Collected = platform::SignalProducer<std::vector<Page>, platform::ErrorObject>;
    auto load = dispatcher->loadWithLimit(limit, lastMessageId);
    return load.flatMap(
        platform::FlattenStrategy::concat,
        [dispatcher, limit, since, lastMessageId, pages = std::move(pages), pagesLeft](const Page& page) {
            if (!page) return Collected::value(pages);
            auto collected = pages;
            collected.push_back(page);
            const bool reached = !page->haveMore || (since && page->from && !(*since < *page->from));
            const auto oldest = oldestServerId(*page);
            // A page that ends where it was asked to end brings nothing older.
            if (reached || pagesLeft <= 1 || !oldest || oldest == lastMessageId)
                return Collected::value(std::move(collected));
            return collectPages(dispatcher, limit, since, oldest, std::move(collected), pagesLeft - 1);
        });
}

}  // namespace mirevan
