#pragma once

#include <UI/AnyView.h>
#include <UI/StateObject.h>

namespace mirevan {

class MainSceneCoordinator;

// The whole main scene: the scene layer, the top screen's view, and the overlay over everything. Its
// first appearance starts the coordinator.
struct MainSceneCoordinatorView {
    platform::ui::ObservedObject<MainSceneCoordinator> coordinator;
    platform::ui::AnyView body() const;
};

// The layer behind the screens until the avatar's scene is there: the blue gradient of the loading
// screen, under the status bar and home indicator too.
platform::ui::AnyView mainSceneBackground();

}  // namespace mirevan
