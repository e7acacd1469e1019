#include <Mirevan/GeneralEntities/Chat/MediaPicker/RequestMediaAccess.h>

#include <CoreTesting/TemporaryHome.h>
#include <Media/MediaAccess.h>
#include <Media/MediaAccessPrompt.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using platform::media::MediaAccess;
using platform::media::MediaAccessKind;
using platform::media::MediaAccessPrompt;
using platform::media::MediaAccessStatus;

namespace {

// The app's window with the system's questions drawn over it; the user answers by tapping.
struct AccessScreen {
    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = [this] {
        auto made = std::make_shared<platform::ui::UIWindow>(surface);
        made->setRootView(std::make_shared<platform::ui::UIView>());
        return made;
    }();
    std::shared_ptr<MediaAccessPrompt> prompt = MediaAccessPrompt::install(window, "Mirevan");
    ~AccessScreen() { MediaAccess::reset(); }

    static platform::ui::UIView* find(platform::ui::UIView& in, const std::string& identifier) {
        if (in.accessibilityIdentifier() == identifier) return &in;
        for (const auto& sub : in.subviews())
            if (auto* found = find(*sub, identifier)) return found;
        return nullptr;
    }
    std::string question() {
        platform::RunLoop::main()->runUntilIdle();
        auto* shown = find(*window, MediaAccessPrompt::kAccessibilityIdentifier);
        if (!shown) return "none";
        std::function<std::string(platform::ui::UIView&)> title =
            [&](platform::ui::UIView& view) -> std::string {
            if (auto* label = dynamic_cast<platform::ui::UILabel*>(&view)) return label->text();
            for (const auto& sub : view.subviews())
                if (auto text = title(*sub); !text.empty()) return text;
            return {};
        };
        const auto text = title(*shown);
        return text.ends_with("the Camera") ? "camera" : "photos";
    }
    void answer(const char* button) {
        window->layoutAndDisplay();
        auto* view = find(*window, std::string("media-access-prompt-") + button);
        ASSERT_NE(view, nullptr);
        const auto at = view->convert(view->bounds().center(), window.get());
        window->sendPointer({platform::ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
        window->sendPointer({platform::ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
        platform::RunLoop::main()->runUntilIdle();
    }
};

struct AccessOutcome {
    bool completed = false, onMain = false;
    int values = 0;
};

std::shared_ptr<AccessOutcome> start(
    const platform::SignalProducer<std::monostate, platform::Never>& operation,
    platform::DisposablePtr* keep = nullptr) {
    auto outcome = std::make_shared<AccessOutcome>();
    auto disposable = operation.start([outcome](platform::Event<std::monostate, platform::Never> event) {
        if (event.isValue()) ++outcome->values;
        if (event.kind() == platform::Event<std::monostate, platform::Never>::Kind::completed) {
            outcome->completed = true;
            outcome->onMain = platform::DispatchQueue::main()->isCurrent();
        }
    });
    if (keep) *keep = disposable;
    return outcome;
}

}  // namespace

TEST(RequestMediaAccessTests, AsksThePhotosThenTheCameraAndCompletesOnMainWhateverTheAnswers) {
    AccessScreen s;
    auto outcome = start(mirevan::requestMediaAccess());
    EXPECT_EQ(s.question(), "photos");
    s.answer(MediaAccessPrompt::kDontAllowTitle);
    EXPECT_EQ(s.question(), "camera") << "the camera only once the photos are answered";
    EXPECT_FALSE(outcome->completed);
    s.answer(MediaAccessPrompt::kDontAllowTitle);
    EXPECT_EQ(s.question(), "none");
    EXPECT_TRUE(outcome->completed) << "a refusal is an ordinary answer";
    EXPECT_TRUE(outcome->onMain);
    EXPECT_EQ(outcome->values, 0);

    // Both decided now: nothing is asked, forced or not (the system answers decided kinds itself).
    for (const bool force : {false, true}) {
        auto again = start(mirevan::requestMediaAccess(force));
        EXPECT_EQ(s.question(), "none");
        EXPECT_TRUE(again->completed);
    }
}

TEST(RequestMediaAccessTests, OnlyTheUndecidedOneIsAskedAndADisposedRequestStaysSilent) {
    AccessScreen s;
    MediaAccess::setPresetAnswer(true);
    MediaAccess::request(MediaAccessKind::photoLibrary, [](MediaAccessStatus) {});
    MediaAccess::setPresetAnswer(std::nullopt);

    platform::DisposablePtr disposable;
    auto outcome = start(mirevan::requestMediaAccess(), &disposable);
    EXPECT_EQ(s.question(), "camera");
    disposable->dispose();
    s.answer(MediaAccessPrompt::kAllowTitle);
    EXPECT_FALSE(outcome->completed) << "the answer came after the caller left";
    EXPECT_EQ(MediaAccess::status(MediaAccessKind::camera), MediaAccessStatus::authorized);
}
