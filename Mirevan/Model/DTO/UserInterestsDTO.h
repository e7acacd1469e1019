#pragma once

#include <Core/Coding.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The user's interests as the server lists them, the ones the user chose marked. Also the cached
// copy the personal defaults keep under "interests".
struct UserInterestsDTO {
    static constexpr std::string_view codingTypeName = "UserInterestsDTO";

    struct Item {
        static constexpr std::string_view codingTypeName = "Item";

        std::string id;
        std::string name;
        std::optional<std::string> imageURL;
        bool chosen = false;

        template <class Coder>
        void coding(Coder& c) {
            c("id", id);
            c("name", name);
            c("image_url", imageURL);
            c("chosen", chosen);
        }
        friend bool operator==(const Item&, const Item&) = default;
    };

    std::vector<Item> interests;

    template <class Coder>
    void coding(Coder& c) {
        c("interests", interests);
    }
    friend bool operator==(const UserInterestsDTO&, const UserInterestsDTO&) = default;
};

}  // namespace mirevan
