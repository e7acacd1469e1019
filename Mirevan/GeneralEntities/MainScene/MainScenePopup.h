#pragma once

#include <InAppNotifications/InAppNotifications.h>
#include <UI/AnyView.h>

#include <functional>
#include <string>

namespace mirevan {

// A popup of the main scene's queue. Its subsystem gives the screen to draw; `close` ends the popup.
struct MainScenePopup : PopupInAppNotificationMarker {
    enum class Kind { dailyReward, whatsNew, personalityCardsLevelUp, wheelOfFourtune };

    Kind kind = Kind::dailyReward;
    // The personality-cards level, for a level-up.
    int level = 0;
    std::function<platform::ui::AnyView(std::function<void()> close)> makeView;

    std::string id() const {
        switch (kind) {
            case Kind::dailyReward:
                return "DailyRewardPopup";
            case Kind::whatsNew:
                return "WhatsNewPopup";
            case Kind::personalityCardsLevelUp:
                return "PersonalCardsLevelUpPopup" + std::to_string(level);
            case Kind::wheelOfFourtune:
                return "WheelOfFortunePopup";
        }
        return "";
    }
    Priority priority() const {
        switch (kind) {
            case Kind::personalityCardsLevelUp:
                return Priority::high();
            case Kind::whatsNew:
                return Priority::low();
            case Kind::dailyReward:
            case Kind::wheelOfFourtune:
                return Priority::medium();
        }
        return Priority::medium();
    }
};

}  // namespace mirevan
