#pragma once

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

#include <memory>

namespace mirevan {

// How much room the screens have, from the window's full height (safe areas included).
enum class LayoutType { regular, compact, small };

// Regular from 812 points up, small up to 320, compact between.
LayoutType layoutTypeForHeight(double heightWithSafeAreas);

struct LayoutTypeKey {
    using Value = LayoutType;
    static LayoutType defaultValue() { return LayoutType::regular; }
};

// The root view of the application: the coordinator's flow over the app's background gradient, the
// mail composer and the in-app browser over it, alerts, and the launch screen over everything. It
// starts the coordinator when it first appears and gives every screen below the layout type.
struct AppCoordinatorView {
    platform::ui::ObservedObject<AppCoordinator> coordinator;

    platform::ui::AnyView body() const;
};

// An alert as the root view shows it: title, message and one button per action.
platform::ui::AnyView alertView(const AlertVM& alert);

}  // namespace mirevan
