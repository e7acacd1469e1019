#include <Mirevan/Networking/ErrorClassification.h>
#include <Mirevan/Networking/NetworkLoader/QZHTTPClient.h>
#include <Mirevan/Services/Session/NativeFeedbackPrompt.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Utilities/Categories/ApplicationExtras.h>
#include <Mirevan/Utilities/QZGender.h>
#include <Mirevan/Utilities/QZSingletonInjectorBase.h>
#include <Mirevan/Utilities/QZUtility.h>

#include <Networking/ResponseValidator.h>

#include <Core/ErrorObject.h>
#include <Core/Locale.h>
#include <Core/TimeZone.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Services/StoreReview.h>
#include <UI/Kit/Controllers/UIAlertController.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mirevan {
namespace {

using platform::ErrorObject;

TEST(ErrorClassificationTest, ConnectionErrors) {
    struct Case {
        ErrorObject error;
        bool connection;
    };
    const Case cases[] = {
        {ErrorObject::urlError(-1009), true}, {ErrorObject::urlError(-1001), true},
        {ErrorObject::urlError(-1005), true}, {ErrorObject::urlError(-1004), true},
        {ErrorObject::urlError(-1003), true}, {ErrorObject::urlError(-1020), true},
        {ErrorObject::urlError(-999), true},  {ErrorObject::urlError(-1011), false},
        {ErrorObject::posixError(51), true},  {ErrorObject::posixError(57), true},
        {ErrorObject::posixError(60), true},  {ErrorObject::posixError(65), true},
        {ErrorObject::posixError(50), true},  {ErrorObject::posixError(61), false},
        {ErrorObject("Other", -1009), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNetworkConnectionError(c.error), c.connection)
            << c.error.domain() << " " << c.error.code();
    }
    EXPECT_FALSE(isNetworkConnectionError(std::runtime_error("plain")));
    EXPECT_TRUE(isUrlCancellationError(ErrorObject::urlError(-999)));
    EXPECT_FALSE(isUrlCancellationError(ErrorObject::posixError(89)));
}

TEST(ErrorClassificationTest, ServerErrorCode6) {
    const std::string key(kQZErrorServerErrorCodeKey);
    EXPECT_TRUE(hasServerErrorCode6(ErrorObject("QZ", 400, {{key, "6"}})));
    for (const char* value : {"7", "6.5", "six", ""}) {
        EXPECT_FALSE(hasServerErrorCode6(ErrorObject("QZ", 400, {{key, value}}))) << value;
    }
    EXPECT_FALSE(hasServerErrorCode6(ErrorObject("QZ", 6)));
}

TEST(ErrorClassificationTest, HttpStatusCodeErrors) {
    const StatusCodeValidator::StatusCodeError unauthorized(401);
    EXPECT_TRUE(isHttpStatusCodeError(unauthorized, 401));
    EXPECT_FALSE(isHttpStatusCodeError(StatusCodeValidator::StatusCodeError(403), 401));
    EXPECT_FALSE(isHttpStatusCodeError(ErrorObject("HTTP", 401), 401));
}

struct LibraryService : QZSingletonInjectorBase<LibraryService> {
    static std::vector<std::string> injectedProperties() { return {"apiClient", "storage"}; }
};
struct EventsService : QZSingletonInjectorBase<EventsService> {};

TEST(SingletonInjectorTest, RegisteredClassesAreSingletonsWithTheirNamedProperties) {
    QZObjectInjector injector;
    EXPECT_EQ(LibraryService::registeredClass(injector), std::type_index(typeid(LibraryService)));
    const auto first = injector.instance<LibraryService>();
    EXPECT_TRUE(first);
    EXPECT_EQ(injector.instance<LibraryService>(), first);
    EXPECT_EQ(injector.instance<EventsService>(), nullptr);
    EXPECT_EQ(LibraryService::requiredProperties(injector), (std::set<std::string>{"apiClient", "storage"}));
    EXPECT_EQ(EventsService::requiredProperties(injector), std::set<std::string>{});

    const QZObjectInjector refusing(
        [](std::type_index, const std::set<std::string>&) { return std::nullopt; });
    EXPECT_EQ(LibraryService::requiredProperties(refusing), std::nullopt);
}

TEST(QZGenderTest, IdentifiersTitlesAndOrder) {
    const auto localized = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    EXPECT_EQ(identifier(QZGender::nonbinary), "non-binary");
    EXPECT_EQ(identifier(static_cast<QZGender>(0)), "unknown");
    EXPECT_EQ(localizedTitle(static_cast<QZGender>(0), localized), "Unknown");
    EXPECT_EQ(localizedTitle(QZGender::male, localized), "<onboardingAvatarAndGenderScreenGenderValueMale>");
    EXPECT_EQ(kAllQZGenders.front(), QZGender::female);
}

class FakeOpener : public URLOpening {
public:
    bool canOpenURL(const platform::URL&) const override { return canOpen; }
    void open(const platform::URL& url, std::function<void(bool)> completion) override {
        opened.push_back(url.absoluteString());
        completion(opens);
    }
    bool canOpen = true;
    bool opens = true;
    std::vector<std::string> opened;
};

TEST(StoreReviewTest, TheReviewFlagIsSetOnlyWhenThePageOpened) {
    auto opener = std::make_shared<FakeOpener>();
    int marked = 0;
    const StoreReviewEnvironment environment{
        [] { return platform::URL::parse("https://apps.example.com/review"); }, opener, [&] { ++marked; }};
    std::vector<bool> answers;
    const auto record = [&](bool opened) { answers.push_back(opened); };

    opener->canOpen = false;
    QZUtility::goToAppstoreReview(environment, record);
    EXPECT_TRUE(opener->opened.empty());

    opener->canOpen = true;
    opener->opens = false;
    QZUtility::goToAppstoreReview(environment, record);
    EXPECT_EQ(marked, 0);

    opener->opens = true;
    QZUtility::goToAppstoreReview(environment, record);
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

TEST(FancyAlertTest, ReadMoreBecomesALinkOnlyWhenUsable) {
    EXPECT_FALSE(QZUtility::makeFancyAlert("T", "S", {"OK"}, std::nullopt, false, nullptr).readMore);
    EXPECT_FALSE(QZUtility::makeFancyAlert("T", "S", {"OK"}, std::string(""), false, nullptr).readMore);
    const auto alert = QZUtility::makeFancyAlert("T", "S", {"OK", "Later"},
                                                 std::string("https://example.com/more"), true, nullptr);
    ASSERT_TRUE(alert.readMore);
    EXPECT_EQ(alert.readMore->absoluteString(), "https://example.com/more");
    EXPECT_EQ(alert.description, "S");
    EXPECT_TRUE(alert.isLastPlain);
}

TEST(FancyAlertTest, ShowsOverTheGivenParentAndReportsTheTappedButton) {
    // Puts a holder view over the parent controller's view, as the app's alert holder does.
    struct Presenter : FancyAlertPresenting {
        void show(FancyAlert alert, std::shared_ptr<platform::ui::UIViewController> parent) override {
            if (parent) parent->view()->addSubview(std::make_shared<platform::ui::UIView>());
            shown.emplace_back(std::move(alert), std::move(parent));
        }
        std::vector<std::pair<FancyAlert, std::shared_ptr<platform::ui::UIViewController>>> shown;
    } presenter;
    const auto parent = std::make_shared<platform::ui::UIViewController>();
    std::vector<int> tapped;
    QZUtility::showFancyAlert(
        presenter, "T", "S", {"Yes", "No"}, std::nullopt, false, [&](int index) { tapped.push_back(index); },
        parent);
    QZUtility::showFancyAlert(presenter, "T", "S", {"OK"}, std::nullopt, false, nullptr);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0].second, parent);
    EXPECT_EQ(parent->view()->subviews().size(), 1u);
    EXPECT_EQ(presenter.shown[1].second, nullptr);
    presenter.shown[0].first.callback(1);
    EXPECT_EQ(tapped, std::vector<int>{1});
}

TEST(QZUtilityFormattersTest, TimestampsAreUtcWithMillisecondsWhateverTheDevicesZoneAndRegion) {
    const platform::Date newYear(1704067200.123);  // 2024-01-01 00:00:00.123 UTC
    for (const char* zone : {"Pacific/Kiritimati", "America/Los_Angeles", "Asia/Kolkata"}) {
        for (const char* region : {"en_US", "ar_EG", "th_TH@calendar=buddhist"}) {
            platform::TimeZone::setCurrent(platform::TimeZone::named(zone));
            platform::Locale::setCurrent(platform::Locale(region));
            EXPECT_EQ(QZUtility::stringFromDate(newYear), "2024-01-01T00:00:00.123Z")
                << zone << " " << region;
            const auto back = QZUtility::dateFromString("2024-01-01T00:00:00.123Z");
            ASSERT_TRUE(back) << zone << " " << region;
            EXPECT_NEAR(back->timeIntervalSince1970(), newYear.timeIntervalSince1970(), 0.0005);
        }
    }
    platform::TimeZone::setCurrent(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    EXPECT_EQ(QZUtility::dateFromString("2024-01-01T00:00:00Z"), std::nullopt) << "no milliseconds";

    // Birth dates are the day in the device's zone, written the same in every region.
    platform::TimeZone::setCurrent(platform::TimeZone::named("America/Los_Angeles"));
    platform::Locale::setCurrent(platform::Locale("ar_EG"));
    EXPECT_EQ(QZUtility::apiDateOfBirthFormatter().string(newYear), "2023-12-31");
    platform::TimeZone::setCurrent(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
}

TEST(QZUtilityFormattersTest, MinutesSecondsAndGroupedNumbers) {
    struct Case {
        long seconds;
        const char* text;
    };
    for (const auto& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{125, "02:05"}, Case{6000, "100:00"}})
        EXPECT_EQ(QZUtility::minSecFromSec(c.seconds), c.text) << c.seconds;

    platform::Locale::setCurrent(platform::Locale("de_DE"));
    EXPECT_EQ(QZUtility::groupedNumberString(1234567), "1,234,567");
    EXPECT_EQ(QZUtility::groupedNumberString(999), "999");
    platform::Locale::setCurrent(std::nullopt);
}

TEST(NativeFeedbackPromptTest, TheReviewPromptIsAskedForOncePerInstallationInTheCurrentScene) {
    platform::TemporaryHome home;
    auto& reviews = platform::services::StoreReviewController::shared();
    reviews.reset();
    auto settings = std::make_shared<QZSettingsService>();

    showNativeFeedbackAlert(*settings);
    EXPECT_EQ(reviews.requestCount(), 0) << "no scene to ask in";

    auto scene = std::make_shared<platform::ui::UIWindowScene>();
    auto connection = platform::ui::UIApplication::shared().connect(scene);
    auto freshSettings = std::make_shared<QZSettingsService>();
    ASSERT_TRUE(freshSettings->hasUserGoneToAppstoreForReview()) << "the first call recorded it all the same";
    freshSettings->setHasUserGoneToAppstoreForReview(false);

    showNativeFeedbackAlert(*freshSettings);
    showNativeFeedbackAlert(*freshSettings);
    EXPECT_EQ(reviews.requestCount(), 1);
    EXPECT_EQ(reviews.lastScene(), scene.get());
    // Another launch reads the flag from the stored settings.
    showNativeFeedbackAlert(*std::make_shared<QZSettingsService>());
    EXPECT_EQ(reviews.requestCount(), 1);
    reviews.reset();
}

TEST(ApplicationExtrasTest, TheKeyboardGoesWhicheverWindowHoldsIt) {
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    auto window = std::make_shared<platform::ui::UIWindow>(surface);
    auto field = std::make_shared<platform::ui::UITextField>();
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    resignFirstResponder(platform::ui::UIApplication::shared());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST(QZUtilityAlertsTest, SettingsInviteAndActionAlertsOfferTheirChoicesInOrder) {
    namespace ui = platform::ui;
    using Style = ui::UIAlertAction::Style;
    platform::ManualClockScope clock;
    ui::Window surface;
    auto window = std::make_shared<ui::UIWindow>(surface);
    auto presenter = std::make_shared<ui::UIViewController>();
    ui::setRootViewController(*window, presenter);
    auto settle = [&] {
        clock->advance(1);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    };
    auto shown = [&] {
        return std::dynamic_pointer_cast<ui::UIAlertController>(presenter->presentedViewController());
    };
    auto choices = [](const ui::UIAlertController& alert) {
        std::vector<std::pair<std::string, Style>> out;
        for (auto& a : alert.actions()) out.emplace_back(a->title(), a->style());
        return out;
    };
    ui::UIApplication::shared().reset();

    QZUtility::showNoVoiceAccess(*presenter);
    settle();
    auto alert = shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Allow Mirevan to Access to Your Voice");
    EXPECT_EQ(alert->message(), "Please turn on access to microphone and voice recognizer in Settings.");
    EXPECT_EQ(choices(*alert), (std::vector<std::pair<std::string, Style>>{{"Cancel", Style::defaultStyle},
                                                                           {"Settings", Style::cancel}}));
    alert->choose(alert->actions()[1]);
    settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    ASSERT_EQ(ui::UIApplication::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::UIApplication::shared().openedURLs()[0].absoluteString(), "app-settings:");

    bool refused = true;
    QZUtility::showNoContactsAccess(*presenter).startWithValues([&](bool granted) { refused = !granted; });
    EXPECT_TRUE(refused);
    settle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->alertTitle(), "Please turn on access to contacts in Settings.");
    EXPECT_FALSE(shown()->message().has_value());
    shown()->choose(shown()->actions()[0]);
    settle();
    EXPECT_EQ(ui::UIApplication::shared().openedURLs().size(), 1u) << "cancel opens nothing";

    std::vector<bool> answers;
    QZUtility::askToInviteUser("Ann", *presenter, [&](bool invite) { answers.push_back(invite); });
    settle();
    EXPECT_EQ(shown()->alertTitle(), "Invite Ann to Mirevan");
    EXPECT_EQ(choices(*shown()), (std::vector<std::pair<std::string, Style>>{{"Cancel", Style::cancel},
                                                                             {"Ok", Style::defaultStyle}}));
    shown()->choose(shown()->actions()[1]);
    settle();
    EXPECT_EQ(answers, (std::vector<bool>{true}));

    int acted = 0;
    QZUtility::showActionAlert("Delete?", "It cannot be undone.", *presenter, "Delete", [&] { ++acted; });
    settle();
    shown()->choose(shown()->actions()[0]);
    settle();
    EXPECT_EQ(acted, 0) << "cancel runs no callback";
    QZUtility::showInfoAlert("Saved", "Your changes are saved.", *presenter);
    settle();
    EXPECT_EQ(choices(*shown()), (std::vector<std::pair<std::string, Style>>{{"OK", Style::defaultStyle}}));
    ui::UIApplication::shared().reset();
}

}  // namespace
}  // namespace mirevan
