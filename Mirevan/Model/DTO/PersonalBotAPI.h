#pragma once

#include <Mirevan/Model/DTO/BotImagesDTO.h>

#include <MirevanApi/MirevanApiRequest.h>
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

        // The gallery of the bot's pictures.
        struct GetBotImages final : MirevanApiRequest<std::vector<BotImagesDTO>> {
            std::string path() const override { return "personal_bot/images"; }
        };

        // A rendered photo of the avatar: the JPEG at `imageURL` and the look it shows, as a form
        // built anew each time the body is asked for. Held by the transport while offline.
        template <const char* Path>
        struct Upload final : MirevanApiRequest<Response> {
            platform::URL imageURL;
            BotInfo botInfo;

            Upload(platform::URL imageURL, BotInfo botInfo)
                : imageURL(std::move(imageURL)), botInfo(std::move(botInfo)) {}
            std::string path() const override { return Path; }
            HttpMethod method() const override { return HttpMethod::post(); }
            HttpBodyPtr body() const override { return makeBotImageUploadForm(imageURL, botInfo); }
            NetworkRequestOptions options() const override {
                return NetworkRequestOptions::waitsForConnectivity();
            }
        };
        static constexpr char kUploadWithPosePath[] = "personal_bot/images/actions/upload_with_pose";
        static constexpr char kUploadRomanticPhotoPath[] =
            "personal_bot/images/actions/upload_romantic_photo";
        using UploadAvatarPosePhoto = Upload<kUploadWithPosePath>;
        using UploadAvatarRomanticPhoto = Upload<kUploadRomanticPhotoPath>;

        // "image" (the file, as a JPEG whatever its name), then "image_info" (the look as JSON).
        static std::shared_ptr<MultipartForm> makeBotImageUploadForm(const platform::URL& imageURL,
                                                                     const BotInfo& botInfo);
    };
};

}  // namespace mirevan
