#include <Mirevan/Model/Entities/QZImagesUploadingBatchEntity.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {

const platform::db::ObjectSchema& QZImagesUploadingBatchEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZImagesUploadingBatchEntity>(
        "QZImagesUploadingBatchEntity",
        {{"id", &QZImagesUploadingBatchEntity::id},
         {"images", &QZImagesUploadingBatchEntity::images},
         {"uploadingStage", &QZImagesUploadingBatchEntity::uploadingStage}},
        "id");
    return schema;
}

std::vector<std::shared_ptr<QZMessageEntity>> QZImagesUploadingBatchEntity::messages() const {
    if (!isManaged()) return {};
    return database()->linkingObjects<QZMessageEntity>(*this, "imagesUploadingDescriptor").toVector();
}

std::shared_ptr<QZMessageEntity> QZImagesUploadingBatchEntity::message() const {
    const auto all = messages();
    return all.empty() ? nullptr : all.front();
}

bool QZImagesUploadingBatchEntity::isUploadingFinished() const {
    for (const auto& image : images)
        if (image && image->uploadingStage < 2) return false;
    return true;
}

bool QZImagesUploadingBatchEntity::isUploadingFailed() const {
    for (const auto& image : images)
        if (image && image->uploadingStage == 4) return true;
    return false;
}

}  // namespace mirevan
