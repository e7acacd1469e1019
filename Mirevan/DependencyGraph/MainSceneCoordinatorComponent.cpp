#include <Mirevan/DependencyGraph/MainSceneCoordinatorComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/Flows/PlaceholderFlows.h>
#include <Mirevan/GeneralEntities/MainScene/HomeScreenViewModel.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Services/AppEvents/AppEventsService.h>
#include <Mirevan/Services/DatabaseStorage/PersonalBotModelProducer.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>

#include <Analytics/Analytics.h>
#include <Experiments/ExperimentsService.h>
#include <HomeScreenUI/HomeScreenView.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Disposable.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>
#include <UI/Modifiers.h>

namespace mirevan {

namespace {

// The bot's name from the stored personal bot, on every change of the database.
class StoredBotNameInteractor final : public HomeScreenMeetBotInteracting {
public:
    StoredBotNameInteractor() {
        disposable_ = personalBotModelProducer<std::string>([](const QZBotEntity& bot) {
                          return bot.name ? std::make_shared<const std::string>(*bot.name) : nullptr;
                      }).startWithValues([subject = subject_](std::shared_ptr<const std::string> name) {
            if (name) subject->send(*name);
        });
    }
    ~StoredBotNameInteractor() override {
        if (disposable_) disposable_->dispose();
    }
    platform::AnyPublisher<std::string> botNamePublisher() const override {
        return platform::AnyPublisher<std::string>(
            *subject_ | platform::compactMap([](std::optional<std::string> name) { return name; }) |
            platform::removeDuplicates());
    }

private:
    // The names come on the database's thread; the card moves them to the main queue.
    std::shared_ptr<platform::CurrentValueSubject<std::optional<std::string>>> subject_ =
        std::make_shared<platform::CurrentValueSubject<std::optional<std::string>>>(std::nullopt);
    platform::DisposablePtr disposable_;
};

// Until the chat root is plugged in, the chat is a plain screen that closes back to home.
class ChatPlaceholderScreenModel final : public MainSceneContentProtocol {
public:
    platform::AnyPublisher<Avatar3D::MainSceneState> mainSceneStatePublisher() const override {
        return platform::AnyPublisher<Avatar3D::MainSceneState>(
            platform::Just<Avatar3D::MainSceneState>(Avatar3D::MainSceneState::chatState({})));
    }
    MainScene::BottomControlPanelInputBarLayout inputBarLayout() const override {
        return MainScene::BottomControlPanelInputBarLayout::full;
    }
};

class MainSceneScreens final : public MainSceneScreensFactory {
public:
    AppComponent* app = nullptr;
    std::shared_ptr<PersonalDefaultsStorage> personalDefaults;
    std::shared_ptr<FeatureAvailabilityService> features;
    std::shared_ptr<ExperimentsService> experiments;
    std::shared_ptr<AppEventsService> appEvents;

    std::optional<MainSceneScreen> makeHome(std::shared_ptr<MainSceneContentProtocol> existing,
                                            MainSceneCoordinator& coordinator) override {
        auto home = std::dynamic_pointer_cast<HomeScreenViewModel>(existing);
        if (!home) home = makeHomeViewModel(coordinator.weak_from_this());
        return MainSceneScreen{
            MainSceneScreenID::home,
            home,
            [home] {
                return platform::ui::AnyView(HomeScreenView{std::shared_ptr<HomeScreenViewModelling>(home)}) |
                       traceLifecycle("HomeScreenView");
            },
            {}};
    }

    std::optional<MainSceneScreen> makeChatRoot(std::shared_ptr<MainSceneContentProtocol> existing,
                                                std::optional<MainScene::UserAction>,
                                                MainSceneCoordinator& coordinator) override {
        auto chat = existing ? existing : std::make_shared<ChatPlaceholderScreenModel>();
        const std::weak_ptr<MainSceneCoordinator> weak = coordinator.weak_from_this();
        return MainSceneScreen{MainSceneScreenID::chat,
                               chat,
                               [weak] {
                                   return placeholderScreen("placeholder_chat", "placeholder_chat_message",
                                                            "placeholder_close",
                                                            [weak] {
                                                                if (auto self = weak.lock())
                                                                    self->closeTopScreen();
                                                            }) |
                                          platform::ui::accessibilityIdentifier("MainScene.chat");
                               },
                               {}};
    }

private:
    std::shared_ptr<HomeScreenViewModel> makeHomeViewModel(std::weak_ptr<MainSceneCoordinator> weak) {
        HomeScreenMeetBotViewModel::Output meetOutput{
            [weak] {
                Analytics::track("Meet Mirevan button tapped");
                if (auto self = weak.lock()) self->showChat();
            },
            [weak, defaults = personalDefaults] {
                Analytics::track("Skip meeting Mirevan button tapped");
                if (weak.lock()) defaults->botMeetingState.set(BotMeetingState::meetingSkipped);
            }};
        HomeScreenViewModel::Dependencies dependencies;
        dependencies.meetBotViewModel = std::make_shared<HomeScreenMeetBotViewModel>(
            std::make_shared<StoredBotNameInteractor>(), std::move(meetOutput));
        dependencies.personalDefaults = personalDefaults;
        dependencies.isFeatureAvailable = [features = features](AppFeature feature) {
            return features && features->isAvailable(feature);
        };
        dependencies.isMeetStageAblationEnabled = [experiments = experiments] {
            return experiments &&
                   experiments->isEnabled(ExperimentsService::ExperimentFeature::meetMirevanStageAblation);
        };
        dependencies.sendMainScreenEvent = [events = appEvents] {
            if (events) events->mainScreenOpened();
        };
        // The store, AR, quests, memory and diary open as their subsystems plug in; until then
        // their entries open nothing.
        return HomeScreenViewModel::make(std::move(dependencies));
    }
};

}  // namespace

MainSceneCoordinatorComponent::MainSceneCoordinatorComponent(
    std::shared_ptr<SessionCoordinatorComponent> parent, MainSceneCoordinatorDependency dependency,
    MainSceneModel model)
    : Component(*parent, "MainSceneCoordinatorComponent"),
      parent_(std::move(parent)),
      dependency_(dependency),
      model_(std::move(model)) {}

std::shared_ptr<MainSceneCoordinating> MainSceneCoordinatorComponent::makeMainSceneCoordinator() {
    auto* app = dependency_.appComponent;
    auto screens = std::make_shared<MainSceneScreens>();
    screens->app = app;
    screens->personalDefaults =
        dependency_.sessionComponent ? dependency_.sessionComponent->personalDefaultsStorage() : nullptr;
    if (!screens->personalDefaults) screens->personalDefaults = PersonalDefaultsStorage::shared();
    screens->features = app->featureAvailabilityService();
    screens->experiments = app->experimentsService();
    screens->appEvents = app->appEventsService();

    MainSceneCoordinator::Dependencies dependencies{
        model_,
        app->apnService(),
        screens,
        nullptr,
        screens->personalDefaults,
        nullptr,  // the redesigned bottom: no control panel
        platform::AnyPublisher<bool>(
            app->identityService()->userIdPublisher() |
            platform::map([](std::optional<std::string> id) { return !id.has_value(); })),
        // The app's root screen is always on display in this app's one window.
        platform::AnyPublisher<bool>(platform::Just<bool>(true)),
        // Daily rewards, what's new, the wheel and level-ups register here as their subsystems come.
        std::make_shared<AggregateSource<MainScenePopup>>(),
        {},
        {}};
    return std::make_shared<MainSceneCoordinator>(std::move(dependencies));
}

}  // namespace mirevan
