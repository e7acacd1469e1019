#pragma once

#include <memory>
#include <vector>

namespace platform::db {
class DatabaseInstance;
}

namespace mirevan {

class QZBaseEntity;
class QZMessageEntity;

// Stores messages by the import rules, inside the current write transaction: a missing client id is
// generated; a message from the server gets status 3; an own message without a date follows the chat's
// last message; the upload and widget-response children are keyed "m-<client id>"; a stored reaction
// (or the stored message's) is kept. After storing, status 3 becomes 5 and the message is linked to its
// chat and bot.
void importMessages(platform::db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZMessageEntity>>& messages);

// Stores entities of any class inside the current write transaction: messages by the rules above,
// others added or updated by primary key.
void importEntities(platform::db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZBaseEntity>>& entities);

// Whether the server has acknowledged the message; an own message it has not must never be dropped.
bool isAcknowledgedByServer(const QZMessageEntity& message);

}  // namespace mirevan
