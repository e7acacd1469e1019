#include <Mirevan/GeneralEntities/MainScene/HomeScreenViewModel.h>

#include <Mirevan/GeneralEntities/MainScene/AvatarMainSceneViewManager.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneHostingContext.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneRouting.h>

#include <Analytics/Analytics.h>
#include <CommonAssets/L10n.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/CombiningOperators.h>
#include <Reactive/FlatMapOperators.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace {

constexpr double kHomePopupReleaseDelay = 0.3;

HomeScreenNavigationItem homeItem(std::string title, std::string icon, bool hasNotification,
                                  std::function<void()> action) {
    return HomeScreenNavigationItem{std::move(title), std::move(icon), hasNotification, std::move(action)};
}

}  // namespace

std::shared_ptr<HomeScreenViewModel> HomeScreenViewModel::make(Dependencies dependencies) {
    auto model = std::shared_ptr<HomeScreenViewModel>(new HomeScreenViewModel(std::move(dependencies)));
    model->bindNavigationItems();
    return model;
}

HomeScreenViewModel::HomeScreenViewModel(Dependencies dependencies)
    : meetBotViewModel_(std::move(dependencies.meetBotViewModel)),
      personalDefaults_(dependencies.personalDefaults ? std::move(dependencies.personalDefaults)
                                                      : PersonalDefaultsStorage::shared()),
      isFeatureAvailable_(std::move(dependencies.isFeatureAvailable)),
      isMeetStageAblationEnabled_(std::move(dependencies.isMeetStageAblationEnabled)),
      sendMainScreenEvent_(std::move(dependencies.sendMainScreenEvent)),
      memoryUnreadCount_(std::move(dependencies.memoryUnreadCount)),
      diaryUnreadCount_(std::move(dependencies.diaryUnreadCount)),
      output_(std::move(dependencies.output)) {}

bool HomeScreenViewModel::isAvailable(AppFeature feature) const {
    return isFeatureAvailable_ && isFeatureAvailable_(feature);
}

bool HomeScreenViewModel::isNavigationShown() const {
    return isAvailable(AppFeature::navigationAndInputPanelRedesign);
}

void HomeScreenViewModel::bindNavigationItems() {
    using Items = platform::AnyPublisher<HomeScreenNavigationItem>;
    const std::weak_ptr<HomeScreenViewModel> weak = weak_from_this();
    const auto& l10n = L10n::current();
    auto weakAction = [weak](std::function<void()> Output::*callback) {
        return [weak, callback] {
            if (auto self = weak.lock())
                if (self->output_.*callback) (self->output_.*callback)();
        };
    };
    auto unreadItem = [](std::optional<platform::AnyPublisher<int>> count, HomeScreenNavigationItem item) {
        auto counts = count.value_or(platform::AnyPublisher<int>(platform::Just<int>(0)));
        return Items(counts | platform::removeDuplicates() | platform::map([item](int unread) {
                         auto result = item;
                         result.hasNotification = unread > 0;
                         return result;
                     }));
    };
    std::vector<Items> items;
    items.push_back(Items(platform::Just<HomeScreenNavigationItem>(homeItem(
        l10n.navigationPanelStoreIcon(), "home_screen_store_navigation_item", false, output_.onOpenStore))));
    if (isAvailable(AppFeature::ar))
        items.push_back(Items(platform::Just<HomeScreenNavigationItem>(homeItem(
            l10n.navigationPanelArIcon(), "home_screen_ar_navigation_item", false, output_.onOpenAR))));
    // No quests item until the quests model is there.
    if (isAvailable(AppFeature::memory))
        items.push_back(unreadItem(memoryUnreadCount_, homeItem(l10n.navigationPanelMemoryIcon(),
                                                                "home_screen_memory_navigation_item", false,
                                                                weakAction(&Output::onOpenMemory))));
    items.push_back(unreadItem(diaryUnreadCount_,
                               homeItem(l10n.navigationPanelDiaryIcon(), "home_screen_diary_navigation_item",
                                        false, weakAction(&Output::onOpenDiary))));
    navigationItemsCancellable_ = platform::combineLatest(std::move(items)) |
                                  platform::receiveOn(platform::Scheduler::main()) |
                                  platform::sink([weak](std::vector<HomeScreenNavigationItem> list) {
                                      if (auto self = weak.lock()) self->navigationItems_ = std::move(list);
                                  });
}

platform::AnyPublisher<bool> HomeScreenViewModel::isHoldingPopupsPublisher() const {
    // Popups wait until the meeting is decided, and 0.3 s more; a newer value calls off a waiting one.
    return platform::AnyPublisher<bool>(
        isMeetBotShown_.publisher() |
        platform::map([](std::optional<bool> shown) { return !shown.has_value(); }) |
        platform::removeDuplicates() | platform::map([](bool holding) {
            if (holding) return platform::AnyPublisher<bool>(platform::Just<bool>(true));
            return platform::AnyPublisher<bool>(
                platform::Just<bool>(false) |
                platform::delay(kHomePopupReleaseDelay, platform::Scheduler::main()));
        }) |
        platform::switchToLatest());
}

platform::AnyPublisher<Avatar3D::MainSceneState> HomeScreenViewModel::mainSceneStatePublisher() const {
    return platform::AnyPublisher<Avatar3D::MainSceneState>(platform::Just<Avatar3D::MainSceneState>(
        Avatar3D::MainSceneState::of(Avatar3D::MainSceneState::Kind::homeScreen)));
}

void HomeScreenViewModel::attach(std::shared_ptr<MainSceneHostingContextProtocol> hostingContext) {
    hostingContext_ = std::move(hostingContext);
    bottomControlPanelManipulator_ =
        hostingContext_ ? hostingContext_->bottomControlPanelManipulator() : nullptr;
    if (avatarGreetingPlayed_ || !hostingContext_) return;
    auto avatar = hostingContext_->avatarViewManager();
    if (!avatar) return;
    const std::weak_ptr<HomeScreenViewModel> weak = weak_from_this();
    const std::weak_ptr<AvatarMainSceneViewManager> weakAvatar = avatar;
    avatarReadyObserving_ = avatar->isReadyPublisher() | platform::first([](bool ready) { return ready; }) |
                            platform::receiveOn(platform::Scheduler::main()) |
                            platform::sink([weak, weakAvatar](bool) {
                                auto self = weak.lock();
                                auto avatar = weakAvatar.lock();
                                if (!self || !avatar || self->avatarGreetingPlayed_) return;
                                avatar->playWelcomeGreeting();
                                self->avatarGreetingPlayed_ = true;
                            });
}

void HomeScreenViewModel::didShow(bool) {
    // True only on a user's very first home screen.
    personalDefaults_->isFirstHomeScreenAppear.set(
        !personalDefaults_->isFirstHomeScreenAppear.value().has_value());
    if (sendMainScreenEvent_) sendMainScreenEvent_();
    const std::weak_ptr<HomeScreenViewModel> weak = weak_from_this();
    contentVisibilityCancellable_ =
        personalDefaults_->botMeetingState.property() | platform::removeDuplicates() |
        platform::receiveOn(platform::Scheduler::main()) | platform::sink([weak](BotMeetingState state) {
            if (auto self = weak.lock()) self->apply(state);
        });
}

void HomeScreenViewModel::didHide(bool) {
    contentVisibilityCancellable_ = {};
    bottomControlPanelManipulator_ = nullptr;
}

void HomeScreenViewModel::apply(BotMeetingState state) {
    isViewHidden_ = state == BotMeetingState::undefined;
    const bool ablation = isMeetStageAblationEnabled_ && isMeetStageAblationEnabled_();
    if (hostingContext_ && hostingContext_->mainSceneRouter()) {
        if (auto coordinator = hostingContext_->mainSceneRouter()->coordinator()) {
            const bool shown =
                state == BotMeetingState::meetingSkipped || state == BotMeetingState::botIsMet || ablation;
            // The panel follows the meeting whichever bottom is drawn; without a panel nothing shows it.
            coordinator->setBottomControlPanelShown(shown, true, shown);
        }
    }
    const bool showsCard = state == BotMeetingState::askForMeeting && !ablation;
    if (showsCard) {
        Analytics::track("Meet button shown");
    } else if (personalDefaults_->isFirstHomeScreenAppear.value().value_or(false) && ablation &&
               state == BotMeetingState::askForMeeting) {
        platform::DispatchQueue::main()->async(
            weak_from_this(), [](HomeScreenViewModel& self) { self.showChat(std::nullopt); });
    }
    isMeetBotShown_ = showsCard;
}

void HomeScreenViewModel::showChat(std::optional<MainScene::UserAction> action) {
    if (!hostingContext_ || !hostingContext_->mainSceneRouter()) return;
    if (auto coordinator = hostingContext_->mainSceneRouter()->coordinator())
        coordinator->showChat(std::move(action));
}

void HomeScreenViewModel::handle(const MainScene::UserAction& action) {
    using namespace MainScene::UserActions;
    if (std::holds_alternative<UpdateVoiceMessageRecordingState>(action)) return;
    // The microphone needs the recording permission flow, which opens nothing until it is there.
    if (std::holds_alternative<Microphone>(action)) return;
    if (const auto* navigation = std::get_if<Navigation>(&action))
        return handleNavigationItem(navigation->item);
    if (std::holds_alternative<Call>(action)) {
        Analytics::track("Voice call button tapped");
        return;  // no call screen yet: nothing opens
    }
    if (std::holds_alternative<TextPlaceholder>(action)) return showChat(std::nullopt);
    showChat(action);
}

void HomeScreenViewModel::handleNavigationItem(MainScene::NavigationBarItem item) {
    switch (item) {
        case MainScene::NavigationBarItem::chatSuggestions:
            showChat(MainScene::UserAction(MainScene::UserActions::Navigation{item}));
            break;
        case MainScene::NavigationBarItem::store:
            Analytics::track("Store button tapped");
            if (output_.onOpenStore) output_.onOpenStore();
            break;
        case MainScene::NavigationBarItem::ar:
            if (output_.onOpenAR) output_.onOpenAR();
            break;
        case MainScene::NavigationBarItem::memory:
            if (output_.onOpenMemory) output_.onOpenMemory();
            break;
        case MainScene::NavigationBarItem::diary:
            if (output_.onOpenDiary) output_.onOpenDiary();
            break;
        case MainScene::NavigationBarItem::coaching:
        case MainScene::NavigationBarItem::profile:
        case MainScene::NavigationBarItem::chatHelp:
            break;  // their screens are not there yet
    }
}

}  // namespace mirevan
