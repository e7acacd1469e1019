#pragma once

#include <string>

namespace mirevan {

// What the main scene is built for: the signed-in user, their bot and the chat with it.
struct MainSceneModel {
    std::string userId;
    std::string botId;
    std::string chatId;

    bool operator==(const MainSceneModel&) const = default;
};

}  // namespace mirevan
