#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Flows/MainSceneModel.h>
#include <Mirevan/GeneralEntities/MainScene/BottomControlPanelVisibilityControlling.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneHostingContext.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneOverlay.h>
#include <Mirevan/GeneralEntities/MainScene/MainScenePopup.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneRouting.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneScreenItem.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneUserAction.h>
#include <Mirevan/Services/APNs/PushNotificationTapHandler.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <UI/AnyView.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

class APNService;
class AvatarMainSceneViewManager;
class MainSceneBottomControlPanelManipulating;
class MainSceneBottomControlPanelActionsHandler;
class MainSceneCoordinator;
class PersonalDefaultsStorage;

// How the main scene builds its screens: the home screen and the chat come from their own
// subsystems; a screen that is not there yet opens nothing.
class MainSceneScreensFactory {
public:
    virtual ~MainSceneScreensFactory() = default;
    // `existing` is the home view model the stack already holds, if any.
    virtual std::optional<MainSceneScreen> makeHome(std::shared_ptr<MainSceneContentProtocol> existing,
                                                    MainSceneCoordinator& coordinator) = 0;
    // `existing` is the cached chat; a present `action` is for the chat to perform once shown.
    virtual std::optional<MainSceneScreen> makeChatRoot(std::shared_ptr<MainSceneContentProtocol> existing,
                                                        std::optional<MainScene::UserAction> action,
                                                        MainSceneCoordinator& coordinator) = 0;
};

// The main scene of a signed-in session: the stack of hosted screens with the top one shown, at most
// one overlay, queued popups held until the home screen is visible and free, the requested visibility
// of the bottom panel, and the end of the scene when the user goes away. Main thread.
class MainSceneCoordinator : public MainSceneCoordinating,
                             public BottomControlPanelVisibilityControlling,
                             public platform::ObservableObject,
                             public std::enable_shared_from_this<MainSceneCoordinator> {
public:
    using ScreenID = MainSceneScreenID;
    using Screen = MainSceneScreen;
    using ScreenItem = MainSceneScreenItem;
    using Overlay = MainSceneOverlay;

    // Opens the chat with the bot when a message notification is opened.
    class ApnHandler final : public PushNotificationTapHandler {
    public:
        explicit ApnHandler(std::function<void()> chatOpenBlock) : chatOpenBlock_(std::move(chatOpenBlock)) {}
        void handle(const APNService::NotificationPayload& payload) override;

    private:
        std::function<void()> chatOpenBlock_;
    };

    // A screen's way back to the coordinator; reaches nothing once the coordinator is gone.
    class MainSceneRouter final : public MainSceneRouting {
    public:
        explicit MainSceneRouter(std::weak_ptr<MainSceneCoordinator> coordinator)
            : coordinator_(std::move(coordinator)) {}
        std::shared_ptr<MainSceneCoordinator> coordinator() const override { return coordinator_.lock(); }

    private:
        std::weak_ptr<MainSceneCoordinator> coordinator_;
    };

    struct Dependencies {
        MainSceneModel model;
        std::shared_ptr<APNService> apnService;
        std::shared_ptr<MainSceneScreensFactory> screens;
        // The avatar's view; until the scene is there, one that never gets ready.
        std::shared_ptr<AvatarMainSceneViewManager> avatarViewManager;
        std::shared_ptr<PersonalDefaultsStorage> personalDefaults;
        // The bottom control panel; none while the redesigned bottom is in use.
        std::shared_ptr<MainSceneBottomControlPanelManipulating> bottomPanel;
        // True once the signed-in user's id is gone.
        platform::AnyPublisher<bool> isLoggedOutPublisher;
        // Whether the app's root screen is visible; without one the scene counts as hidden.
        std::optional<platform::AnyPublisher<bool>> rootVisiblePublisher;
        // Where queued popups come from; none brings no popups.
        std::shared_ptr<AggregateSource<MainScenePopup>> popupSource;
        // Hears every popup that ended (shown and closed, refused or dropped), after the queue did.
        std::function<void(const std::string& popupId)> finishPopup;
        // Refreshes the bot's world images; run each time the avatar is ready and visible.
        std::function<void()> updateWorldImages;
    };

    explicit MainSceneCoordinator(Dependencies dependencies);
    // The bare form the session builds: a model and the push service.
    MainSceneCoordinator(MainSceneModel model, std::shared_ptr<APNService> apnService);

    // MainSceneCoordinating
    void setOutput(Output output) override { output_ = std::move(output); }
    platform::ui::AnyView view() override;

    const MainSceneModel& model() const { return model_; }
    const Output& output() const { return output_; }

    // The first appearance starts everything and shows the home screen; later ones do nothing.
    void onAppear();

    // Screens.
    const std::vector<ScreenItem>& contentStack() const { return contentStack_; }
    std::optional<ScreenItem> topScreenItem() const;
    // Brings the screen `id` to the top: the one on top only dismisses the overlay; one lower in the
    // stack comes back with everything above it dropped; otherwise it is built and pushed. The maker
    // gets the view model the stack or the cache already holds for `id` (none when of another type).
    template <class ViewModel>
    void showScreen(ScreenID id, bool cached,
                    const std::function<std::optional<Screen>(std::shared_ptr<ViewModel> existing)>& make);
    // Closes the top screen and shows the one below; the bottom screen is never closed.
    void closeTopScreen();
    void showHome();
    // Shows the chat (the cached one when there is one), with an action for it to perform, and marks
    // the bot as met.
    void showChat(std::optional<MainScene::UserAction> forwardedAction = std::nullopt);
    void openChat() { showChat(); }
    std::shared_ptr<MainSceneHostingContext> makeHostingContext();

    // Overlays. A second overlay is refused (and logged) unless forced; answers whether it is shown.
    const std::optional<Overlay>& overlay() const { return overlay_; }
    bool showOverlay(Overlay overlay, bool force = false);
    void dismissOverlay();
    // A queued popup, shown as the popup overlay. A refused one is finished at once, so the queue
    // goes on with the next.
    void presentPopup(Overlay popup);
    // The queue's active popup: a level-up comes as a screen, the others as the popup overlay.
    void presentPopup(const MainScenePopup& popup);
    const std::shared_ptr<InAppNotificationsDisplayManager<MainScenePopup>>& popupDisplayManager() const {
        return popupDisplayManager_;
    }
    // Whether queued popups may show now: the home screen on top and not holding them, no overlay, and
    // the scene visible. The current value, then every change.
    platform::AnyPublisher<bool> popupsAllowedPublisher() const { return popupsAllowed_.publisher(); }
    bool popupsAllowed() const { return popupsAllowed_.value(); }

    // The bottom panel's actions go to the top screen when it handles them; others are dropped.
    void handleBottomPanelAction(const MainScene::UserAction& action);

    // BottomControlPanelVisibilityControlling
    platform::AnyPublisher<MainSceneBottomControlAppearVM> bottomControlAppearViewModelPublisher()
        const override {
        return bottomControlAppearViewModel_.publisher();
    }
    MainSceneBottomControlAppearVM bottomControlAppearViewModel() const {
        return bottomControlAppearViewModel_;
    }
    void setBottomControlPanelShown(bool isShown, bool isPopupAnimation, bool animated) override;

    const std::shared_ptr<AvatarMainSceneViewManager>& avatarViewManager() const {
        return avatarViewManager_;
    }
    bool isSceneVisible() const { return isSceneVisible_; }

private:
    void activate(const ScreenItem& item);
    void rebuildVisibilityObservers();
    void pushItem(std::optional<std::size_t> foundAt, ScreenItem item, bool cached);
    std::shared_ptr<MainSceneContentProtocol> existingViewModel(ScreenID id,
                                                                std::optional<std::size_t>& foundAt) const;
    void finishPopupScreens(const std::vector<ScreenItem>& dropped);
    void finishPopup(const std::string& popupId);
    void finish();

    MainSceneModel model_;
    std::shared_ptr<APNService> apnService_;
    std::shared_ptr<MainSceneScreensFactory> screens_;
    std::shared_ptr<AvatarMainSceneViewManager> avatarViewManager_;
    std::shared_ptr<PersonalDefaultsStorage> personalDefaults_;
    std::shared_ptr<MainSceneBottomControlPanelManipulating> bottomPanel_;
    platform::AnyPublisher<bool> isLoggedOutPublisher_;
    std::optional<platform::AnyPublisher<bool>> rootVisiblePublisher_;
    std::shared_ptr<InAppNotificationsDisplayManager<MainScenePopup>> popupDisplayManager_;
    std::function<void(const std::string&)> finishPopup_;
    std::function<void()> updateWorldImages_;
    Output output_;

    platform::Published<MainSceneBottomControlAppearVM> bottomControlAppearViewModel_{this, {}};
    platform::Published<bool> popupsAllowed_{false};
    std::optional<Overlay> overlay_;
    std::vector<ScreenItem> contentStack_;
    std::map<ScreenID, ScreenItem> cachedScreens_;
    bool isFirstAppear_ = true;
    bool isSceneVisible_ = false;
    bool finished_ = false;
    platform::CancellableSet cancellables_;
    platform::CancellableSet visibilityObservers_;
};

template <class ViewModel>
void MainSceneCoordinator::showScreen(
    ScreenID id, bool cached,
    const std::function<std::optional<Screen>(std::shared_ptr<ViewModel> existing)>& make) {
    if (!contentStack_.empty() && contentStack_.back().id == id) {
        dismissOverlay();
        return;
    }
    std::optional<std::size_t> foundAt;
    auto existing = std::dynamic_pointer_cast<ViewModel>(existingViewModel(id, foundAt));
    auto screen = make(existing);
    if (!screen || !screen->viewModel) return;  // a screen not built yet opens nothing
    if (!contentStack_.empty()) contentStack_.back().viewModel->didHide(true);
    ScreenItem item{id, screen->viewModel, *screen, {}};
    pushItem(foundAt, std::move(item), cached);
}

}  // namespace mirevan
