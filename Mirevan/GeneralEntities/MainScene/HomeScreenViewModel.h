#pragma once

#include <Mirevan/GeneralEntities/MainScene/MainSceneBottomControlPanelActionsHandler.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneContentProtocol.h>
#include <Mirevan/Services/RemoteConfig/AppFeature.h>

#include <HomeScreenUI/HomeScreenViewModelling.h>
#include <KeyValueStorage/BotMeetingState.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

class MainSceneBottomControlPanelManipulating;
class MainSceneHostingContextProtocol;
class PersonalDefaultsStorage;

// The home screen: its navigation items with their dots, the meet-the-bot card until the meeting is
// decided, the bottom panel's visibility, the hold on queued popups until 0.3 s after that decision,
// and the avatar's welcome greeting. Main thread.
class HomeScreenViewModel final : public HomeScreenViewModelling,
                                  public MainSceneContentProtocol,
                                  public MainSceneBottomControlPanelActionsHandler,
                                  public std::enable_shared_from_this<HomeScreenViewModel> {
public:
    struct Output {
        std::function<void()> onOpenStore;
        std::function<void()> onOpenAR;
        std::function<void()> onOpenQuests;
        std::function<void()> onOpenMemory;
        std::function<void()> onOpenDiary;
    };

    struct Dependencies {
        std::shared_ptr<HomeScreenMeetBotViewModelling> meetBotViewModel;
        std::shared_ptr<PersonalDefaultsStorage> personalDefaults;
        std::function<bool(AppFeature)> isFeatureAvailable;
        // The meet-the-bot stage ablation: no card, and the first home opens the chat by itself.
        std::function<bool()> isMeetStageAblationEnabled;
        // Sends "main_screen" over the socket.
        std::function<void()> sendMainScreenEvent;
        // Unread counts behind the memory and diary dots; none shows no dot.
        std::optional<platform::AnyPublisher<int>> memoryUnreadCount;
        std::optional<platform::AnyPublisher<int>> diaryUnreadCount;
        Output output;
    };

    static std::shared_ptr<HomeScreenViewModel> make(Dependencies dependencies);

    // HomeScreenViewModelling
    std::shared_ptr<HomeScreenMeetBotViewModelling> meetBotViewModel() const override {
        return meetBotViewModel_;
    }
    std::vector<HomeScreenNavigationItem> navigationItems() const override {
        return navigationItems_.value();
    }
    bool isViewHidden() const override { return isViewHidden_.value(); }
    std::optional<bool> isMeetBotShown() const override { return isMeetBotShown_.value(); }
    bool isNavigationShown() const override;

    // MainSceneContentProtocol
    platform::AnyPublisher<bool> isHoldingPopupsPublisher() const override;
    platform::AnyPublisher<Avatar3D::MainSceneState> mainSceneStatePublisher() const override;
    MainScene::BottomControlPanelInputBarLayout inputBarLayout() const override {
        return MainScene::BottomControlPanelInputBarLayout::full;
    }
    void attach(std::shared_ptr<MainSceneHostingContextProtocol> hostingContext) override;
    void didShow(bool animated) override;
    void didHide(bool animated) override;

    // MainSceneBottomControlPanelActionsHandler
    void handle(const MainScene::UserAction& action) override;
    void inputHeightDidChange(double) override {}
    void inputTextDidChange(const std::string&) override {}

    bool avatarGreetingPlayed() const { return avatarGreetingPlayed_; }

private:
    explicit HomeScreenViewModel(Dependencies dependencies);
    void bindNavigationItems();
    void apply(BotMeetingState state);
    void showChat(std::optional<MainScene::UserAction> action);
    void handleNavigationItem(MainScene::NavigationBarItem item);
    bool isAvailable(AppFeature feature) const;

    std::shared_ptr<HomeScreenMeetBotViewModelling> meetBotViewModel_;
    std::shared_ptr<PersonalDefaultsStorage> personalDefaults_;
    std::function<bool(AppFeature)> isFeatureAvailable_;
    std::function<bool()> isMeetStageAblationEnabled_;
    std::function<void()> sendMainScreenEvent_;
    std::optional<platform::AnyPublisher<int>> memoryUnreadCount_;
    std::optional<platform::AnyPublisher<int>> diaryUnreadCount_;
    Output output_;

    platform::Published<std::optional<bool>> isMeetBotShown_{this, std::nullopt};
    platform::Published<bool> isViewHidden_{this, false};
    platform::Published<std::vector<HomeScreenNavigationItem>> navigationItems_{this, {}};
    std::shared_ptr<MainSceneHostingContextProtocol> hostingContext_;
    std::shared_ptr<MainSceneBottomControlPanelManipulating> bottomControlPanelManipulator_;
    platform::AnyCancellable avatarReadyObserving_;
    bool avatarGreetingPlayed_ = false;
    platform::AnyCancellable contentVisibilityCancellable_;
    platform::AnyCancellable navigationItemsCancellable_;
};

}  // namespace mirevan
