#pragma once

#include <Mirevan/Model/Entities/QZImageUploadDescriptorEntity.h>

namespace mirevan {

class QZMessageEntity;

// The images of one photo message on their way to the server.
class QZImagesUploadingBatchEntity : public platform::db::Model<QZImagesUploadingBatchEntity, QZBaseEntity> {
public:
    std::string id;
    platform::db::DatabaseList<QZImageUploadDescriptorEntity> images;
    std::int64_t uploadingStage = 0;  // 1 while uploading

    // The messages whose imagesUploadingDescriptor is this batch (a stored batch only).
    std::vector<std::shared_ptr<QZMessageEntity>> messages() const;
    std::shared_ptr<QZMessageEntity> message() const;
    bool isUploadingFinished() const;
    bool isUploadingFailed() const;

    static const platform::db::ObjectSchema& schema();
};

}  // namespace mirevan
