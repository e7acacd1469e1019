#pragma once

#include <Core/Coding.h>
#include <Core/Date.h>
#include <Core/URL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// One picture of the backend's gallery of the user's bot. Read only.
struct BotImagesDTO {
    static constexpr std::string_view codingTypeName = "BotImagesDTO";

    std::string id;
    platform::Date date;
    std::optional<platform::URL> imageURL;
    std::vector<platform::URL> imageURLs;
    std::int64_t avatarHash = 0;
    std::string avatarId;
    std::string botId;

    // URL has no empty value, so the record is decoded as a whole.
    static BotImagesDTO decode(const platform::Decoder& decoder) {
        const auto c = decoder.container();
        return {c.decode<std::string>("id"),
                c.decode<platform::Date>("date"),
                c.decodeIfPresent<platform::URL>("image_url"),
                c.decode<std::vector<platform::URL>>("image_urls"),
                c.decode<std::int64_t>("avatar_hash"),
                c.decode<std::string>("avatar_id"),
                c.decode<std::string>("bot_id")};
    }
    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("date", date);
        c("image_url", imageURL);
        c("image_urls", imageURLs);
        c("avatar_hash", avatarHash);
        c("avatar_id", avatarId);
        c("bot_id", botId);
    }
};

}  // namespace mirevan
