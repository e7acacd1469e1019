#include <Media/MediaAccessPrompt.h>
#include <Media/UIImagePickerController.h>

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIControls.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;

namespace {

struct PromptScreen {
    TemporaryHome home;
    ManualClockScope clock;
    ui::Window surface;
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIViewController> root = std::make_shared<ui::UIViewController>();

    PromptScreen() { ui::setRootViewController(*window, root); }
    ~PromptScreen() { MediaAccess::reset(); }

    ui::UIView* find(const ui::UIView& in, const std::string& identifier) {
        if (in.accessibilityIdentifier() == identifier) return const_cast<ui::UIView*>(&in);
        for (const auto& sub : in.subviews())
            if (auto* found = find(*sub, identifier)) return found;
        return nullptr;
    }
    ui::UIView* find(const std::string& identifier) { return find(*window, identifier); }
    // A finger down and up on the middle of the view, as the window receives it.
    void tap(const std::string& identifier) {
        window->layoutAndDisplay();
        auto* view = find(identifier);
        ASSERT_NE(view, nullptr) << identifier;
        const auto at = view->convert(view->bounds().center(), window.get());
        window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
        window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
        RunLoop::main()->runUntilIdle();
    }
    std::string shownTitle() {
        auto* prompt = find(MediaAccessPrompt::kAccessibilityIdentifier);
        if (!prompt) return {};
        std::function<std::string(const ui::UIView&)> text = [&](const ui::UIView& view) -> std::string {
            if (auto* label = dynamic_cast<const ui::UILabel*>(&view);
                label && label->text().find("Would Like") != std::string::npos)
                return label->text();
            for (const auto& sub : view.subviews())
                if (auto found = text(*sub); !found.empty()) return found;
            return {};
        };
        return text(*prompt);
    }
};

}  // namespace

TEST(MediaAccessPromptTests, TheQuestionShowsOverTheWindowAndTheTappedAnswerIsKept) {
    PromptScreen s;
    auto prompt = MediaAccessPrompt::install(s.window, "Mirevan");
    std::vector<MediaAccessStatus> answers;
    MediaAccess::request(MediaAccessKind::camera,
                         [&](MediaAccessStatus status) { answers.push_back(status); });
    MediaAccess::request(MediaAccessKind::photoLibrary,
                         [&](MediaAccessStatus status) { answers.push_back(status); });
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(s.shownTitle(), "\u201CMirevan\u201D Would Like to Access the Camera")
        << "one question at a time";

    s.tap(std::string("media-access-prompt-") + MediaAccessPrompt::kAllowTitle);
    EXPECT_EQ(answers, std::vector<MediaAccessStatus>{MediaAccessStatus::authorized});
    EXPECT_EQ(s.shownTitle(), "\u201CMirevan\u201D Would Like to Access Your Photos");

    s.tap(std::string("media-access-prompt-") + MediaAccessPrompt::kDontAllowTitle);
    EXPECT_EQ(answers,
              (std::vector<MediaAccessStatus>{MediaAccessStatus::authorized, MediaAccessStatus::denied}));
    EXPECT_EQ(s.find(MediaAccessPrompt::kAccessibilityIdentifier), nullptr);
    EXPECT_EQ(MediaAccess::status(MediaAccessKind::camera), MediaAccessStatus::authorized);
    EXPECT_EQ(MediaAccess::status(MediaAccessKind::photoLibrary), MediaAccessStatus::denied);

    // Decided kinds answer at once, without a question.
    MediaAccess::request(MediaAccessKind::camera,
                         [&](MediaAccessStatus status) { answers.push_back(status); });
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(answers.back(), MediaAccessStatus::authorized);
    EXPECT_EQ(s.find(MediaAccessPrompt::kAccessibilityIdentifier), nullptr);
}

namespace {

class RecordingPickerDelegate : public UIImagePickerController::Delegate {
public:
    std::vector<UIImagePickerMediaInfo> picked;
    void imagePickerControllerDidFinishPickingMedia(UIImagePickerController&,
                                                    const UIImagePickerMediaInfo& info) override {
        picked.push_back(info);
    }
};

}  // namespace

TEST(UIImagePickerControllerTests, TheShutterHandsOverTheFrameShowingAndCancelCloses) {
    PromptScreen s;
    auto camera = Camera::make(Camera::TestPattern{});
    auto picker = std::make_shared<UIImagePickerController>(camera);
    auto delegate = std::make_shared<RecordingPickerDelegate>();
    picker->delegate = delegate;
    s.root->present(picker, true);
    s.clock->advance(1);
    camera->queue()->sync([] {});
    RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(camera->isRunning());
    ASSERT_TRUE(picker->feedLayer()->contents()) << "the camera's picture shows";
    EXPECT_EQ(picker->view()->frame(), s.window->bounds()) << "full screen";

    s.tap(UIImagePickerController::kShutterIdentifier);
    ASSERT_EQ(delegate->picked.size(), 1u);
    ASSERT_TRUE(delegate->picked[0].originalImage);
    EXPECT_EQ(delegate->picked[0].originalImage->image().pixelWidth(), Camera::kWidth);
    EXPECT_EQ(s.root->presentedViewController(), picker) << "a shot never closes the picker";

    s.tap(UIImagePickerController::kCancelIdentifier);
    s.clock->advance(1);
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(s.root->presentedViewController(), nullptr);
    EXPECT_FALSE(camera->isRunning()) << "the camera stops with the picker";
}
