#pragma once

#include <Core/URL.h>
#include <MirevanApi/MirevanApiRequest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace mirevan {

struct MediaApi {
    // One track of the room's background music.
    struct MusicTrackDTO {
        std::string id;
        std::string name;
        platform::URL url;
        bool enabled = false;
        std::int64_t order = 0;

        // URL has no empty value, so the record is decoded as a whole.
        static MusicTrackDTO decode(const platform::Decoder& decoder) {
            const auto c = decoder.container();
            return {c.decode<std::string>("id"), c.decode<std::string>("name"),
                    c.decode<platform::URL>("url"), c.decode<bool>("enabled"),
                    c.decode<std::int64_t>("order")};
        }
        template <class Coder>
        void coding(Coder& c) {
            c("id", id);
            c("name", name);
            c("url", url);
            c("enabled", enabled);
            c("order", order);
        }
    };

    struct Music final : MirevanApiRequest<std::vector<MusicTrackDTO>> {
        std::string path() const override { return "media/music"; }
    };
};

}  // namespace mirevan
