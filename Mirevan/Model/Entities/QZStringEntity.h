#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/ObjectSchema.h>

#include <string>
#include <vector>

namespace mirevan {

// One string of a stored list of strings; stored with the object that owns the list.
class QZStringEntity : public platform::db::Model<QZStringEntity, QZBaseEntity> {
public:
    std::string value;

    static std::shared_ptr<QZStringEntity> withValue(std::string value);
    static const platform::db::ObjectSchema& schema();
};

// The strings of a stored list of string entities, in order.
std::vector<std::string> qz_stringsArray(const platform::db::DatabaseList<QZStringEntity>& list);

}  // namespace mirevan
