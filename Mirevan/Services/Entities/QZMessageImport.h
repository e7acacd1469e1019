#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DatabaseInstance;
}

namespace mirevan {

class QZBaseEntity;
class QZMessageEntity;

// Stores messages by the import rules, inside the current write transaction: a missing client id is
// generated; the authorship follows the author id compared with `signedInUserId` (the identity's
// user, none when signed out); a message with a server id gets status 3, one without keeps its
// status; the bot's messages are incoming; a message already stored keeps its place in the chat,
// an own message without a date follows the chat's last message, and a new message dated like
// others comes after them; the upload and widget-response children are keyed "m-<client id>"; a
// stored reaction (or the stored message's) is kept. After storing, status 3 becomes 5 and the
// message is linked to its chat and bot.
void importMessages(platform::db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZMessageEntity>>& messages,
                    const std::optional<std::string>& signedInUserId);

// Stores entities of any class inside the current write transaction: messages by the rules above,
// others added or updated by primary key.
void importEntities(platform::db::DatabaseInstance& database,
                    const std::vector<std::shared_ptr<QZBaseEntity>>& entities,
                    const std::optional<std::string>& signedInUserId);

// Whether the server has acknowledged the message; an own message it has not must never be dropped.
bool isAcknowledgedByServer(const QZMessageEntity& message);

// Whether a stored message may be removed because a page of history no longer holds it: never one
// without a server id (the server cannot have dropped what it never confirmed), nor an own message
// the server has not acknowledged.
bool mayBeDroppedByHistory(const QZMessageEntity& message);

}  // namespace mirevan
