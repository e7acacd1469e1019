#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZBotMoodEntity : public platform::db::Model<QZBotMoodEntity, QZBaseEntity> {
public:
    std::int64_t hapinness = 0;
    std::optional<std::string> moodDescription;
    std::optional<std::string> moodTitle;
    std::optional<std::string> namedMoodTitle;
    std::optional<std::string> animationId;
    std::int64_t dayCounter = 0;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
