#pragma once

#include <Core/Coding.h>

#include <optional>
#include <string>
#include <variant>

namespace mirevan {

// A popup the server asks the app to show, with the screen its button leads to. Read only.
struct FeaturePopupData {
    static constexpr std::string_view codingTypeName = "FeaturePopupData";

    struct RelationshipStatus {
        friend bool operator==(const RelationshipStatus&, const RelationshipStatus&) = default;
    };
    struct VoiceCallRoleplay {
        friend bool operator==(const VoiceCallRoleplay&, const VoiceCallRoleplay&) = default;
    };
    struct AdvancedPrompt {
        std::optional<std::string> categoryID;
        friend bool operator==(const AdvancedPrompt&, const AdvancedPrompt&) = default;
    };
    using Destination = std::variant<RelationshipStatus, VoiceCallRoleplay, AdvancedPrompt>;

    std::string header;
    std::string body;
    std::string buttonTitle;
    Destination buttonDestination;

    // "prompt_category_id" is read only for the advanced-prompt destination.
    static FeaturePopupData decode(const platform::Decoder& decoder);
    // Writes back what was read, under the keys it was read from.
    void encode(platform::Encoder& encoder) const;
};

// The body of the "navigation_popup" event.
struct FeaturePopupEventPayload {
    static constexpr std::string_view codingTypeName = "FeaturePopupEventPayload";

    FeaturePopupData navigationPopup;

    template <class Coder>
    void coding(Coder& c) {
        c("navigation_popup", navigationPopup);
    }
};

}  // namespace mirevan
