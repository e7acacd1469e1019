#include <Mirevan/Services/Entities/QZBotProfileJSONAdapter.h>

#include <Mirevan/Model/Entities/QZBotEntity.h>

#include <nlohmann/json.hpp>

namespace mirevan {

platform::JSONValue QZBotProfileJSONAdapter::JSONDictionaryFromModel(const QZBotEntity& bot) {
    const auto all = bot.toJSON();
    auto profile = nlohmann::json::object();
    for (const auto* key : {"name", "icon_url", "gender", "voice_id", "avatar_v2", "room_items"})
        if (const auto value = all.find(key); value != all.end() && !value->is_null()) profile[key] = *value;
    return profile;
}

}  // namespace mirevan
