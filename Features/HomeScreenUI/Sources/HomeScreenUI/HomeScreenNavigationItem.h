#pragma once

#include <functional>
#include <string>

namespace mirevan {

// A button of the home screen's navigation panel.
struct HomeScreenNavigationItem {
    std::string title;
    // The image's name in the app's images.
    std::string icon;
    bool hasNotification = false;
    std::function<void()> action;

    bool operator==(const HomeScreenNavigationItem& other) const {
        return title == other.title && icon == other.icon && hasNotification == other.hasNotification;
    }
};

}  // namespace mirevan
