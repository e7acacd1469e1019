#include <Mirevan/Model/Entities/QZVoiceMessageUploadDescriptorEntity.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {

const platform::db::ObjectSchema& QZVoiceMessageUploadDescriptorEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZVoiceMessageUploadDescriptorEntity>(
        "QZVoiceMessageUploadDescriptorEntity",
        {{"identifier", &QZVoiceMessageUploadDescriptorEntity::identifier},
         {"localURLLastPathComponent", &QZVoiceMessageUploadDescriptorEntity::localURLLastPathComponent},
         {"uploadedURL", &QZVoiceMessageUploadDescriptorEntity::uploadedURL},
         {"state", &QZVoiceMessageUploadDescriptorEntity::state}},
        "identifier");
    return schema;
}

std::vector<std::shared_ptr<QZMessageEntity>> QZVoiceMessageUploadDescriptorEntity::messages() const {
    if (!isManaged()) return {};
    return database()->linkingObjects<QZMessageEntity>(*this, "voiceMessageUploadingDescriptor").toVector();
}

std::shared_ptr<QZMessageEntity> QZVoiceMessageUploadDescriptorEntity::message() const {
    const auto all = messages();
    return all.empty() ? nullptr : all.front();
}

}  // namespace mirevan
