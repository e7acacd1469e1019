#pragma once

#include <MirevanApi/UrlDTO.h>

#include <Core/Coding.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mirevan {

// The uploads of the photos rendered of the bot's avatar.
struct PersonalBotAPI {
    struct Images {
        // The avatar as it was rendered. Written only.
        struct BotInfo {
            static constexpr std::string_view codingTypeName = "BotInfo";

            std::vector<std::string> activeVariations;
            std::string avatarID;
            double age = 0;
            std::string pose;
            std::map<std::string, std::int64_t> bodyType;

            template <class Coder>
            void coding(Coder& c) {
                c("active_variations", activeVariations);
                c("avatar_id", avatarID);
                c("age", age);
                c("pose", pose);
                c("body_type", bodyType);
            }
        };

        // Where the uploaded photo lives. Read only.
        struct Response {
            static constexpr std::string_view codingTypeName = "Response";

            UrlDTO imageURL;

            // A URL has no empty value to start from, so the field is read in place.
            static Response decode(const platform::Decoder& decoder) {
                return {decoder.container().decode<UrlDTO>("image_url")};
            }
            template <class Coder>
            void coding(Coder& c) {
                c("image_url", imageURL);
            }
        };

        struct UploadAvatarPosePhoto {
            using BotInfo = Images::BotInfo;
            using Response = Images::Response;
        };
        struct UploadAvatarRomanticPhoto {
            using BotInfo = Images::BotInfo;
            using Response = Images::Response;
        };
    };
};

}  // namespace mirevan
