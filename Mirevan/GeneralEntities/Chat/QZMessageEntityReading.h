#pragma once

#include <Mirevan/GeneralEntities/Chat/MessageEntity.h>

#include <memory>

namespace mirevan {

class QZMessageEntity;
class QZMediaPreviewEntity;

// A stored message read through MessageEntity. The message stays confined to its thread.
std::shared_ptr<const MessageEntity> asMessageEntity(std::shared_ptr<const QZMessageEntity> message);
// A stored link preview read through MessageMediaPreviewEntity; a missing one reads as empty.
std::shared_ptr<const MessageMediaPreviewEntity> asMediaPreviewEntity(
    std::shared_ptr<const QZMediaPreviewEntity> preview);

}  // namespace mirevan
