#pragma once

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>

#include <MirevanUIKit/LayoutType.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

#include <memory>

namespace mirevan {

// How much room the screens have, from the window's full height (safe areas included): regular from
// 812 points up, small up to 320, compact between.
LayoutType layoutTypeForHeight(double heightWithSafeAreas);

// The root view of the application: the coordinator's flow over the app's background gradient, the
// mail composer and the in-app browser over it, alerts, and the launch screen over everything. It
// starts the coordinator when it first appears and gives every screen below the layout type.
struct AppCoordinatorView {
    platform::ui::ObservedObject<AppCoordinator> coordinator;

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
