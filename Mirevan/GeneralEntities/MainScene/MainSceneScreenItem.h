#pragma once

#include <Mirevan/GeneralEntities/MainScene/MainSceneContentProtocol.h>

#include <UI/AnyView.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mirevan {

// The main screens, one of each at most in the stack.
enum class MainSceneScreenID {
    call = 0,
    chat = 1,
    diary = 2,
    home = 3,
    memory = 4,
    profile = 5,
    relationship = 6,
    levelUp = 7
};

constexpr std::string_view name(MainSceneScreenID id) {
    switch (id) {
        case MainSceneScreenID::call:
            return "call";
        case MainSceneScreenID::chat:
            return "chat";
        case MainSceneScreenID::diary:
            return "diary";
        case MainSceneScreenID::home:
            return "home";
        case MainSceneScreenID::memory:
            return "memory";
        case MainSceneScreenID::profile:
            return "profile";
        case MainSceneScreenID::relationship:
            return "relationship";
        case MainSceneScreenID::levelUp:
            return "levelUp";
    }
    return "";
}

// A built main screen: its view model, held strongly, and the view the main scene hosts for it.
struct MainSceneScreen {
    MainSceneScreenID id = MainSceneScreenID::home;
    std::shared_ptr<MainSceneContentProtocol> viewModel;
    std::function<platform::ui::AnyView()> makeView;
    // For a screen shown for a queued popup (a level-up): the popup's identifier, finished with the
    // screen however it leaves the stack.
    std::string popupId;
};

// An entry of the main scene's stack of screens.
struct MainSceneScreenItem {
    MainSceneScreenID id = MainSceneScreenID::home;
    std::shared_ptr<MainSceneContentProtocol> viewModel;
    MainSceneScreen screen;
    std::function<void()> appearBlock;
};

}  // namespace mirevan
