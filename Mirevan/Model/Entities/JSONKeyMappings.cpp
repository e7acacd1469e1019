#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <Mirevan/Model/Entities/QZStringEntity.h>

namespace mirevan::mapping {

platform::Date dateFromJSON(const json& value) {
    if (value.is_number()) return platform::Date(value.get<double>());
    if (!value.is_string()) mismatch("an ISO 8601 date", value);
    static const platform::ISO8601DateFormatter plain;
    static const platform::ISO8601DateFormatter fractional{.withFractionalSeconds = true};
    auto date = plain.date(value.get<std::string>());
    if (!date) date = fractional.date(value.get<std::string>());
    if (!date) throw QZMappingError("not an ISO 8601 date: " + value.get<std::string>());
    return *date;
}

json dateToJSON(platform::Date date) {
    if (date.timeIntervalSince1970() == 0) return json();
    static const platform::ISO8601DateFormatter plain;
    static const platform::ISO8601DateFormatter fractional{.withFractionalSeconds = true};
    const auto seconds = date.timeIntervalSince1970();
    return seconds == static_cast<double>(static_cast<std::int64_t>(seconds)) ? plain.string(date)
                                                                              : fractional.string(date);
}

std::shared_ptr<QZStringEntity> stringEntity(const std::string& value) {
    return QZStringEntity::withValue(value);
}

const std::string& stringEntityValue(const QZStringEntity& entity) {
    return entity.value;
}

JSONKeyPathTable extend(const JSONKeyPathTable& base, JSONKeyPathTable own) {
    JSONKeyPathTable result;
    for (const auto& row : base) {
        bool replaced = false;
        for (const auto& mine : own) replaced = replaced || mine.property == row.property;
        if (!replaced) result.push_back(row);
    }
    for (auto& row : own) result.push_back(std::move(row));
    return result;
}

}  // namespace mirevan::mapping
