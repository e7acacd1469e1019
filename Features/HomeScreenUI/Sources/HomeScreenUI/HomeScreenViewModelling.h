#pragma once

#include <HomeScreenUI/HomeScreenMeetBotViewModel.h>
#include <HomeScreenUI/HomeScreenNavigationItem.h>

#include <Reactive/ObservableObject.h>

#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

// What the home screen's view reads of its model.
class HomeScreenViewModelling : public platform::ObservableObject {
public:
    virtual std::shared_ptr<HomeScreenMeetBotViewModelling> meetBotViewModel() const = 0;
    virtual std::vector<HomeScreenNavigationItem> navigationItems() const = 0;
    // True fades the whole screen out.
    virtual bool isViewHidden() const = 0;
    // Only true shows the meet card; absent until the meeting state is known.
    virtual std::optional<bool> isMeetBotShown() const = 0;
    // Whether the navigation panel may be shown.
    virtual bool isNavigationShown() const = 0;
};

}  // namespace mirevan
