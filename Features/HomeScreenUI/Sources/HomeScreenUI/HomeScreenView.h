#pragma once

#include <HomeScreenUI/HomeScreenNavigationItem.h>
#include <HomeScreenUI/HomeScreenViewModelling.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

#include <vector>

namespace mirevan {

// The home screen over the avatar's room: at the bottom the meet-the-bot card while it is offered,
// else the navigation panel when it may show, else nothing. The whole screen fades out while hidden.
struct HomeScreenView {
    platform::ui::ObservedObject<HomeScreenViewModelling> viewModel;
    platform::ui::AnyView body() const;
};

// The meet-the-bot card: skip above, meet below.
struct HomeScreenMeetBotView {
    platform::ui::ObservedObject<HomeScreenMeetBotViewModelling> viewModel;
    platform::ui::AnyView body() const;
};

// A row of the panel's buttons, each with its title and a dot while it has news.
struct HomeScreenNavigationPanel {
    std::vector<HomeScreenNavigationItem> items;
    platform::ui::AnyView body() const;
};

}  // namespace mirevan
