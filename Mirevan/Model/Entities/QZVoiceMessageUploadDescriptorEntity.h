#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class QZMessageEntity;

// The recording of one voice message on its way to the server.
class QZVoiceMessageUploadDescriptorEntity
    : public platform::db::Model<QZVoiceMessageUploadDescriptorEntity, QZBaseEntity> {
public:
    std::string identifier;
    std::optional<std::string> localURLLastPathComponent;
    std::optional<std::string> uploadedURL;
    std::int64_t state = 0;

    std::vector<std::shared_ptr<QZMessageEntity>> messages() const;
    std::shared_ptr<QZMessageEntity> message() const;

    static const platform::db::ObjectSchema& schema();
};

}  // namespace mirevan
