#pragma once

#include <UI/AnyView.h>

#include <functional>
#include <string>

namespace mirevan {

// The one overlay of the main scene, covering everything: a feature's screen or a queued popup.
struct MainSceneOverlay {
    enum class ID { ar, diary, missions, quests, settings, store, wallet, popup };

    ID id = ID::store;
    // A popup's identifier, handed back to the popup queue when the popup ends.
    std::string popupId;
    std::function<platform::ui::AnyView()> makeView;

    // Every overlay covers the avatar scene.
    static constexpr bool isCoveringScene = true;

    // How the overlay reads in the log: its kind, and a popup's identifier.
    std::string description() const;
};

}  // namespace mirevan
