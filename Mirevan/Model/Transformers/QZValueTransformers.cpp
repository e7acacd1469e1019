#include <Mirevan/Model/Transformers/QZValueTransformers.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace mirevan {
namespace {

std::map<std::string, QZValueMappingTransformer, std::less<>>& registry() {
    static std::map<std::string, QZValueMappingTransformer, std::less<>> transformers;
    return transformers;
}

std::once_flag registered;

void registerAll() {
    auto& r = registry();
    auto add = [&](std::string_view name, QZValueMappingTransformer transformer) {
        r.emplace(std::string(name), std::move(transformer));
    };
    add(QZStringToWidgetTypeTransformerName, {{{"select", 1},
                                               {"multiselect", 2},
                                               {"text", 3},
                                               {"force_default", 4},
                                               {"login", 5},
                                               {"date", 6},
                                               {"party_size", 7},
                                               {"date_time_party", 8},
                                               {"image_select", 9},
                                               {"scale", 11},
                                               {"titled_text_field", 12},
                                               {"bot_name", 13},
                                               {"user_name", 14},
                                               {"app_navigation", 15},
                                               {"mission_recommendation", 16}},
                                              0});
    add(QZStringToGenderTransformerName, {{{"male", 1}, {"female", 2}, {"non-binary", 3}}, 0});
    add(QZStringToContentTypeTransformerName, {{{"text", 0},
                                                {"map", 1},
                                                {"images", 2},
                                                {"menu", 3},
                                                {"forwarded_message", 4},
                                                {"service_message", 5},
                                                {"voice_recognized", 6},
                                                {"voice_record", 7},
                                                {"achievement", 8},
                                                {"voice_message", 9}},
                                               0,
                                               "text"});
    add(QZStringToMediaTypeTransformerName,
        {{{"image", 1}, {"gif", 2}, {"video", 3}, {"object", 4}}, 0, "undefined"});
    add(QZStringToBlurredTypeTransformerName,
        {{{"default", 0}, {"romantic", 1}, {"advanced_ai", 2}, {"selfie", 3}, {"sd_image", 4}},
         0,
         "default"});
    add(QZStringToRerollTypeTransformerName,
        {{{"initial", 0}, {"reroll", 1}, {"last_reroll", 2}}, 0, "initial"});
    add(QZStringToSelectItemActionTransformerName,
        {{{"profile", 1}, {"journey", 2}, {"relationship_settings", 3}}, 0, "undefined"});
    add(QZStringToAgeGateStatusTransformerName,
        {{{"RequestAge", 0}, {"Locked", 1}, {"Success", 2}}, 0, "undefinite"});
}

}  // namespace

void QZValueTransformers::registerAppTransformers() {
    std::call_once(registered, registerAll);
}

const QZValueMappingTransformer& QZValueTransformers::transformer(std::string_view name) {
    registerAppTransformers();
    const auto& r = registry();
    const auto it = r.find(name);
    if (it == r.end()) throw std::out_of_range("no value transformer named " + std::string(name));
    return it->second;
}

}  // namespace mirevan
