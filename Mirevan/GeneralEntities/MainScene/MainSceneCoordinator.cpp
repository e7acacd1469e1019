#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>

#include <Mirevan/GeneralEntities/MainScene/AvatarMainSceneViewManager.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneBottomControlPanelActionsHandler.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinatorView.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/APNServiceHandler.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Logger/Logger.h>
#include <Reactive/CombiningOperators.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Lists.h>

namespace mirevan {

namespace {

// An avatar that is never ready: the scene until the 3D view is plugged in.
class AbsentAvatarViewManager final : public AvatarMainSceneViewManager {
public:
    platform::AnyPublisher<bool> isReadyPublisher() const override {
        return platform::AnyPublisher<bool>(platform::Just<bool>(false));
    }
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void playWelcomeGreeting() override {}

private:
    bool paused_ = false;
};

}  // namespace

void MainSceneCoordinator::ApnHandler::handle(const APNService::NotificationPayload& payload) {
    switch (payload.kind) {
        case APNService::NotificationPayload::Kind::message:
            if (chatOpenBlock_) chatOpenBlock_();
            break;
    }
}

MainSceneCoordinator::MainSceneCoordinator(Dependencies dependencies)
    : model_(std::move(dependencies.model)),
      apnService_(std::move(dependencies.apnService)),
      screens_(std::move(dependencies.screens)),
      avatarViewManager_(dependencies.avatarViewManager ? std::move(dependencies.avatarViewManager)
                                                        : std::make_shared<AbsentAvatarViewManager>()),
      personalDefaults_(std::move(dependencies.personalDefaults)),
      bottomPanel_(std::move(dependencies.bottomPanel)),
      isLoggedOutPublisher_(std::move(dependencies.isLoggedOutPublisher)),
      rootVisiblePublisher_(std::move(dependencies.rootVisiblePublisher)),
      popupDisplayManager_(std::make_shared<InAppNotificationsDisplayManager<MainScenePopup>>(
          dependencies.popupSource
              ? std::static_pointer_cast<InAppNotificationSource<MainScenePopup>>(dependencies.popupSource)
              : std::make_shared<AggregateSource<MainScenePopup>>())),
      finishPopup_(std::move(dependencies.finishPopup)),
      updateWorldImages_(std::move(dependencies.updateWorldImages)) {}

MainSceneCoordinator::MainSceneCoordinator(MainSceneModel model, std::shared_ptr<APNService> apnService)
    : MainSceneCoordinator(Dependencies{std::move(model),
                                        std::move(apnService),
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        platform::AnyPublisher<bool>(platform::Just<bool>(false)),
                                        std::nullopt,
                                        nullptr,
                                        {},
                                        {}}) {}

void MainSceneCoordinator::onAppear() {
    if (!std::exchange(isFirstAppear_, false)) return;
    const std::weak_ptr<MainSceneCoordinator> weak = weak_from_this();
    if (apnService_)
        apnService_->handler()->setTapHandler(
            std::make_shared<ApnHandler>(platform::guard(weak, &MainSceneCoordinator::openChat)));
    (isLoggedOutPublisher_ | platform::filter([](bool loggedOut) { return loggedOut; }) |
     platform::sink([weak](bool) {
         if (auto self = weak.lock()) self->finish();
     })).store(cancellables_);
    // Popups one at a time, held while the home screen is not free to show them.
    (popupDisplayManager_->activeNotification.publisher() |
     platform::filter([](const std::optional<MainScenePopup>& popup) { return popup.has_value(); }) |
     platform::receiveOn(platform::Scheduler::main()) |
     platform::sink([weak](std::optional<MainScenePopup> popup) {
         if (auto self = weak.lock()) self->presentPopup(*popup);
     })).store(cancellables_);
    popupDisplayManager_
        ->pause(platform::AnyPublisher<bool>(popupsAllowed_.publisher() |
                                             platform::map([](bool allowed) { return !allowed; })))
        .store(cancellables_);
    popupDisplayManager_->start();
    showHome();
}

void MainSceneCoordinator::finish() {
    if (std::exchange(finished_, true)) return;
    dismissOverlay();
    // A level-up screen still in the stack would leave its popup active in a queue that outlives us.
    finishPopupScreens(contentStack_);
    if (output_.onFinish) output_.onFinish();
}

std::optional<MainSceneCoordinator::ScreenItem> MainSceneCoordinator::topScreenItem() const {
    if (contentStack_.empty()) return std::nullopt;
    return contentStack_.back();
}

std::shared_ptr<MainSceneContentProtocol> MainSceneCoordinator::existingViewModel(
    ScreenID id, std::optional<std::size_t>& foundAt) const {
    for (std::size_t i = 0; i < contentStack_.size(); ++i) {
        if (contentStack_[i].id == id) {
            foundAt = i;
            return contentStack_[i].viewModel;
        }
    }
    if (auto cached = cachedScreens_.find(id); cached != cachedScreens_.end())
        return cached->second.viewModel;
    return nullptr;
}

void MainSceneCoordinator::pushItem(std::optional<std::size_t> foundAt, ScreenItem item, bool cached) {
    if (cached) cachedScreens_[item.id] = item;
    item.viewModel->attach(makeHostingContext());
    objectWillChange.send();
    std::vector<ScreenItem> dropped;
    if (foundAt) {
        dropped.assign(contentStack_.begin() + static_cast<std::ptrdiff_t>(*foundAt) + 1,
                       contentStack_.end());
        // The found item itself is replaced; its popup (if any) goes on with the new item only when
        // it is the same screen.
        if (contentStack_[*foundAt].screen.popupId != item.screen.popupId)
            dropped.push_back(contentStack_[*foundAt]);
        contentStack_.resize(*foundAt);
    }
    contentStack_.push_back(item);
    finishPopupScreens(dropped);
    activate(item);
    dismissOverlay();
}

void MainSceneCoordinator::finishPopupScreens(const std::vector<ScreenItem>& dropped) {
    for (const auto& item : dropped)
        if (!item.screen.popupId.empty()) finishPopup(item.screen.popupId);
}

void MainSceneCoordinator::finishPopup(const std::string& popupId) {
    popupDisplayManager_->finish(popupId);
    if (finishPopup_) finishPopup_(popupId);
}

void MainSceneCoordinator::presentPopup(const MainScenePopup& popup) {
    const std::weak_ptr<MainSceneCoordinator> weak = weak_from_this();
    const auto id = popup.id();
    if (popup.kind == MainScenePopup::Kind::personalityCardsLevelUp) {
        struct LevelUpScreen final : MainSceneContentProtocol {
            platform::AnyPublisher<Avatar3D::MainSceneState> mainSceneStatePublisher() const override {
                return platform::AnyPublisher<Avatar3D::MainSceneState>(
                    platform::Just<Avatar3D::MainSceneState>(
                        Avatar3D::MainSceneState::of(Avatar3D::MainSceneState::Kind::levelUp)));
            }
        };
        auto makeView = popup.makeView;
        showScreen<MainSceneContentProtocol>(
            ScreenID::levelUp, false, [&](std::shared_ptr<MainSceneContentProtocol>) {
                return std::optional<Screen>(Screen{
                    ScreenID::levelUp, std::make_shared<LevelUpScreen>(),
                    [makeView, weak]() -> platform::ui::AnyView {
                        auto close = [weak] {
                            if (auto self = weak.lock()) self->closeTopScreen();
                        };
                        return makeView ? makeView(close) : platform::ui::AnyView(platform::ui::EmptyView{});
                    },
                    id});
            });
        return;
    }
    auto makeView = popup.makeView;
    presentPopup(Overlay{Overlay::ID::popup, id, [makeView, weak]() -> platform::ui::AnyView {
                             auto close = [weak] {
                                 if (auto self = weak.lock()) self->dismissOverlay();
                             };
                             return makeView ? makeView(close)
                                             : platform::ui::AnyView(platform::ui::EmptyView{});
                         }});
}

void MainSceneCoordinator::closeTopScreen() {
    if (contentStack_.size() < 2) return;
    auto top = contentStack_.back();
    top.viewModel->didHide(true);
    dismissOverlay();
    contentStack_[contentStack_.size() - 2].viewModel->attach(makeHostingContext());
    objectWillChange.send();
    contentStack_.pop_back();
    finishPopupScreens({top});
    activate(contentStack_.back());
}

void MainSceneCoordinator::activate(const ScreenItem& item) {
    switch (item.viewModel->inputBarLayout()) {
        case MainScene::BottomControlPanelInputBarLayout::hidden:
            setBottomControlPanelShown(false, true, true);
            break;
        case MainScene::BottomControlPanelInputBarLayout::half:
            setBottomControlPanelShown(true, true, true);
            break;
        case MainScene::BottomControlPanelInputBarLayout::full:
            break;  // the screen sets the panel itself
    }
    item.viewModel->didShow(true);
    rebuildVisibilityObservers();
}

std::shared_ptr<MainSceneHostingContext> MainSceneCoordinator::makeHostingContext() {
    return std::make_shared<MainSceneHostingContext>(
        bottomPanel_, std::make_shared<MainSceneRouter>(weak_from_this()), avatarViewManager_);
}

void MainSceneCoordinator::rebuildVisibilityObservers() {
    visibilityObservers_.removeAll();
    const std::weak_ptr<MainSceneCoordinator> weak = weak_from_this();
    const auto top = topScreenItem();
    const bool hasOverlay = overlay_.has_value();

    auto rootVisible =
        rootVisiblePublisher_.value_or(platform::AnyPublisher<bool>(platform::Just<bool>(false)));
    auto topCovering = top ? top->viewModel->isCoveringScenePublisher()
                           : platform::AnyPublisher<bool>(platform::Just<bool>(false));
    auto sceneVisible =
        platform::AnyPublisher<bool>(platform::combineLatest(rootVisible, topCovering) |
                                     platform::map([hasOverlay](std::tuple<bool, bool> values) {
                                         return std::get<0>(values) && !(std::get<1>(values) || hasOverlay);
                                     }));

    // The avatar pauses while the scene cannot be seen.
    (sceneVisible | platform::removeDuplicates() | platform::sink([weak](bool visible) {
         if (auto self = weak.lock()) {
             self->isSceneVisible_ = visible;
             self->avatarViewManager_->setPaused(!visible);
         }
     })).store(visibilityObservers_);

    // Popups only over a visible home screen that does not hold them, with no overlay.
    const bool topIsHome = top && top->id == ScreenID::home;
    auto holding = top ? top->viewModel->isHoldingPopupsPublisher()
                       : platform::AnyPublisher<bool>(platform::Just<bool>(false));
    (platform::combineLatest(sceneVisible, holding) |
     platform::map([topIsHome, hasOverlay](std::tuple<bool, bool> v) {
         return topIsHome && !std::get<1>(v) && !hasOverlay && std::get<0>(v);
     }) |
     platform::sink([weak](bool allowed) {
         if (auto self = weak.lock())
             if (self->popupsAllowed_.value() != allowed) self->popupsAllowed_ = allowed;
     })).store(visibilityObservers_);

    // The bot's world images follow the avatar whenever it is ready and seen.
    (platform::combineLatest(avatarViewManager_->isReadyPublisher(), sceneVisible) |
     platform::map([](std::tuple<bool, bool> v) { return std::get<0>(v) && std::get<1>(v); }) |
     platform::removeDuplicates() | platform::filter([](bool ready) { return ready; }) |
     platform::sink([weak](bool) {
         if (auto self = weak.lock())
             if (self->updateWorldImages_) self->updateWorldImages_();
     })).store(visibilityObservers_);
}

bool MainSceneCoordinator::showOverlay(Overlay overlay, bool force) {
    if (overlay_ && !force) {
        LogError("Attempt to present ovelray " + overlay.description() + " before previous is dismissed");
        return false;
    }
    dismissOverlay();
    objectWillChange.send();
    overlay_ = std::move(overlay);
    rebuildVisibilityObservers();
    return true;
}

void MainSceneCoordinator::dismissOverlay() {
    if (!overlay_) return;
    objectWillChange.send();
    auto dismissed = std::move(*overlay_);
    overlay_.reset();
    if (dismissed.id == Overlay::ID::popup) finishPopup(dismissed.popupId);
    rebuildVisibilityObservers();
}

void MainSceneCoordinator::presentPopup(Overlay popup) {
    popup.id = Overlay::ID::popup;
    const auto popupId = popup.popupId;
    // The queue shows one popup at a time and waits for it to end: a refused one has ended.
    if (!showOverlay(std::move(popup))) finishPopup(popupId);
}

void MainSceneCoordinator::showHome() {
    if (!screens_) return;
    showScreen<MainSceneContentProtocol>(ScreenID::home, false,
                                         [this](std::shared_ptr<MainSceneContentProtocol> existing) {
                                             return screens_->makeHome(std::move(existing), *this);
                                         });
}

void MainSceneCoordinator::showChat(std::optional<MainScene::UserAction> forwardedAction) {
    if (screens_)
        showScreen<MainSceneContentProtocol>(
            ScreenID::chat, true,
            [this, &forwardedAction](std::shared_ptr<MainSceneContentProtocol> existing) {
                return screens_->makeChatRoot(std::move(existing), forwardedAction, *this);
            });
    if (personalDefaults_) personalDefaults_->botMeetingState.set(BotMeetingState::botIsMet);
}

void MainSceneCoordinator::handleBottomPanelAction(const MainScene::UserAction& action) {
    if (contentStack_.empty()) return;
    if (auto handler = std::dynamic_pointer_cast<MainSceneBottomControlPanelActionsHandler>(
            contentStack_.back().viewModel))
        handler->handle(action);
}

void MainSceneCoordinator::setBottomControlPanelShown(bool isShown, bool isPopupAnimation, bool animated) {
    platform::DispatchQueue::main()->async(weak_from_this(), [=](MainSceneCoordinator& self) {
        if (self.bottomControlAppearViewModel_.value().isShown == isShown) return;
        self.bottomControlAppearViewModel_ =
            MainSceneBottomControlAppearVM{isShown, animated, isPopupAnimation};
    });
}

platform::ui::AnyView MainSceneCoordinator::view() {
    return MainSceneCoordinatorView{shared_from_this()};
}

}  // namespace mirevan
