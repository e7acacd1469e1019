#include <Mirevan/Model/DTO/FeaturePopupData.h>

namespace mirevan {
namespace {

enum class RawDestination { relationshipStatus, voiceCallRoleplay, advancedPrompts };

constexpr auto codingRawValues(RawDestination) {
    using D = RawDestination;
    return platform::rawValues<D>({{D::relationshipStatus, "relationship_status"},
                                   {D::voiceCallRoleplay, "pfp_in_voice"},
                                   {D::advancedPrompts, "prompts_library_category"}});
}

}  // namespace

FeaturePopupData FeaturePopupData::decode(const platform::Decoder& decoder) {
    const auto container = decoder.container();
    FeaturePopupData popup;
    popup.header = container.decode<std::string>("header_text");
    popup.body = container.decode<std::string>("body_text");
    popup.buttonTitle = container.decode<std::string>("button_text");
    switch (container.decode<RawDestination>("button_destination")) {
        case RawDestination::relationshipStatus:
            popup.buttonDestination = RelationshipStatus{};
            break;
        case RawDestination::voiceCallRoleplay:
            popup.buttonDestination = VoiceCallRoleplay{};
            break;
        case RawDestination::advancedPrompts:
            popup.buttonDestination =
                AdvancedPrompt{container.decodeIfPresent<std::string>("prompt_category_id")};
            break;
    }
    return popup;
}

void FeaturePopupData::encode(platform::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("header_text", header);
    container.encode("body_text", body);
    container.encode("button_text", buttonTitle);
    if (std::holds_alternative<RelationshipStatus>(buttonDestination)) {
        container.encode("button_destination", RawDestination::relationshipStatus);
    } else if (std::holds_alternative<VoiceCallRoleplay>(buttonDestination)) {
        container.encode("button_destination", RawDestination::voiceCallRoleplay);
    } else {
        container.encode("button_destination", RawDestination::advancedPrompts);
        container.encodeIfPresent("prompt_category_id",
                                  std::get<AdvancedPrompt>(buttonDestination).categoryID);
    }
}

}  // namespace mirevan
