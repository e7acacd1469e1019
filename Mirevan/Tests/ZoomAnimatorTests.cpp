#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/DetailContentProviders.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomAnimator.h>
#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomTransitionController.h>

#include <LoggerTesting/RecordingLogHandler.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIWindow.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using mirevan::MediaPickerZoomAnimatorDelegate;
using mirevan::MediaPicker::ZoomAnimator;
using platform::gfx::Rect;
using platform::ui::UIViewController;

namespace {

using ZoomLog = std::vector<std::string>;

// One end of the zoom as the gallery or the details screen answers it; it writes what it hears.
class ZoomEnd : public MediaPickerZoomAnimatorDelegate {
public:
    ZoomEnd(std::string name, ZoomLog& log) : name_(std::move(name)), log_(log) {}
    std::optional<platform::ui::UIImage> image;
    std::optional<Rect> frame;
    double radius = 0;

    void transitionDidAbort(bool isDestination) override { write("aborted", isDestination); }
    void transitionWillStart(ZoomAnimator&, bool isDestination) override {
        write("willStart", isDestination);
    }
    void transitionDidEnd(ZoomAnimator&, bool isShown) override {
        log_.push_back(name_ + (isShown ? " shown" : " hidden"));
    }
    std::optional<platform::ui::UIImage> referenceImage(ZoomAnimator&) override { return image; }
    std::optional<Rect> referenceImageFrame(ZoomAnimator&) override { return frame; }
    double referenceCornerRadius(ZoomAnimator&) override { return radius; }

private:
    void write(const char* event, bool isDestination) {
        log_.push_back(name_ + " " + event + (isDestination ? " destination" : " source"));
    }
    std::string name_;
    ZoomLog& log_;
};

// The details screen sits in a frame of its own within the container.
class InsetPresentation : public platform::ui::UIPresentationController {
public:
    using UIPresentationController::UIPresentationController;
    Rect frameOfPresentedViewInContainerView() const override { return {20, 100, 350, 600}; }
};

class ZoomTransitioning : public platform::ui::UIViewControllerTransitioningDelegate {
public:
    explicit ZoomTransitioning(std::shared_ptr<ZoomAnimator> animator) : animator(std::move(animator)) {}
    std::shared_ptr<ZoomAnimator> animator;
    std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&) override {
        animator->isPresenting = true;
        return animator;
    }
    std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<UIViewController>&) override {
        animator->isPresenting = false;
        return animator;
    }
    std::shared_ptr<platform::ui::UIPresentationController> presentationController(
        const std::shared_ptr<UIViewController>& presented,
        const std::shared_ptr<UIViewController>& presenting) override {
        return std::make_shared<InsetPresentation>(presented, presenting);
    }
};

struct ZoomScene {
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = std::make_shared<platform::ui::UIWindow>(surface);
    ZoomLog log;
    std::shared_ptr<ZoomEnd> gallery = std::make_shared<ZoomEnd>("gallery", log);
    std::shared_ptr<ZoomEnd> details = std::make_shared<ZoomEnd>("details", log);
    std::shared_ptr<ZoomAnimator> animator = std::make_shared<ZoomAnimator>(gallery, details);
    std::shared_ptr<ZoomTransitioning> transitioning = std::make_shared<ZoomTransitioning>(animator);
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> detailsScreen = [this] {
        auto screen = std::make_shared<UIViewController>();
        screen->modalPresentationStyle = platform::ui::UIModalPresentationStyle::custom;
        screen->transitioningDelegate = transitioning;
        return screen;
    }();

    ZoomScene() {
        platform::ui::setRootViewController(*window, root);
        gallery->image = platform::ui::UIImage(platform::gfx::Image(400, 300));
        gallery->frame = Rect{10, 10, 80, 60};
        gallery->radius = 8;
    }
    ZoomLog take() { return std::exchange(log, {}); }
};

}  // namespace

TEST(ZoomAnimatorTests, ThePictureLandsAspectFittedIntoTheFrameWhereverItStarts) {
    const struct {
        const char* name;
        platform::gfx::Size image;
        Rect frame;
        Rect expected;
    } cases[] = {
        {"4:3 in a full screen", {400, 300}, {0, 0, 390, 844}, {0, 275.75, 390, 292.5}},
        {"1:3 in a full screen", {100, 300}, {0, 0, 390, 844}, {54.333, 0, 281.333, 844}},
        {"4:3 in an inset frame", {400, 300}, {20, 100, 350, 600}, {20, 268.75, 350, 262.5}},
        {"1:3 in an inset frame", {100, 300}, {20, 100, 350, 600}, {95, 100, 200, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ZoomAnimator::aspectFitFrame(c.image, c.frame);
        EXPECT_NEAR(got.minX(), c.expected.minX(), 0.01);
        EXPECT_NEAR(got.minY(), c.expected.minY(), 0.01);
        EXPECT_NEAR(got.size.width, c.expected.size.width, 0.01);
        EXPECT_NEAR(got.size.height, c.expected.size.height, 0.01);
    }
}

TEST(ZoomAnimatorTests, PresentingGrowsThePictureIntoTheDetailsAndDismissingShrinksItBack) {
    ZoomScene s;
    s.root->present(s.detailsScreen, true);
    ASSERT_TRUE(s.animator->transitionView());
    const auto flying = s.animator->transitionView()->imageView();
    std::weak_ptr<platform::ui::UIView> transitionView = s.animator->transitionView();
    // It starts on the thumbnail, with its corners.
    const auto start = flying->layer().presentation();
    EXPECT_EQ(start->frame(), (Rect{10, 10, 80, 60}));
    EXPECT_DOUBLE_EQ(start->cornerRadius(), 8);
    EXPECT_EQ(s.take(), (ZoomLog{"gallery willStart source", "details willStart destination"}));
    EXPECT_EQ(s.detailsScreen->view()->superview(), s.animator->transitionView()->superview())
        << "the details view lies above the flying picture";

    s.clock->advance(0.6);
    EXPECT_EQ(s.take(), (ZoomLog{"details shown", "gallery hidden"}));
    EXPECT_EQ(s.animator->transitionView(), nullptr);
    EXPECT_TRUE(transitionView.expired()) << "the transition view is gone";
    EXPECT_EQ(flying->frame(), (Rect{20, 268.75, 350, 262.5}));
    EXPECT_EQ(s.root->presentedViewController(), s.detailsScreen);
    EXPECT_DOUBLE_EQ(s.detailsScreen->view()->alpha(), 1);

    // Back: from the details side's picture to the thumbnail.
    s.details->image = s.gallery->image;
    s.details->frame = Rect{20, 268.75, 350, 262.5};
    s.detailsScreen->dismiss(true);
    ASSERT_TRUE(s.animator->transitionView());
    const auto shrinking = s.animator->transitionView()->imageView();
    EXPECT_EQ(s.take(), (ZoomLog{"details willStart source", "gallery willStart destination"}));
    s.clock->advance(0.3);
    EXPECT_EQ(shrinking->frame(), (Rect{10, 10, 80, 60}));
    EXPECT_DOUBLE_EQ(shrinking->layer().cornerRadius(), 8);
    EXPECT_EQ(s.take(), (ZoomLog{"gallery shown", "details hidden"}));
    EXPECT_EQ(s.root->presentedViewController(), nullptr);
}

TEST(ZoomAnimatorTests, AThumbnailWithoutAPictureAbortsAtOnceAndLogsIt) {
    mirevan::testing::ScopedLogRecording recording;
    ZoomScene s;
    s.gallery->image.reset();
    s.root->present(s.detailsScreen, true);
    s.clock->advance(0.6);
    EXPECT_EQ(s.take(), (ZoomLog{"gallery aborted source", "details aborted destination"}));
    EXPECT_EQ(recording->lines(mirevan::LogLevelFlag::error),
              std::vector<std::string>{"Media picker zoom transition failed"});
    EXPECT_EQ(s.root->presentedViewController(), nullptr) << "the presentation did not complete";
}

TEST(ZoomAnimatorTests, ASecondSetUpKeepsTheFirstTransitionView) {
    ZoomScene s;
    auto container = std::make_shared<platform::ui::UIView>(Rect{0, 0, 390, 844});
    const platform::ui::UIImage image(platform::gfx::Image(4, 3));
    s.animator->setUpTransitionView(image, *container, 0, true, Rect{1, 2, 40, 30});
    const auto first = s.animator->transitionView();
    s.animator->setUpTransitionView(image, *container, 0, true, Rect{5, 5, 10, 10});
    EXPECT_EQ(s.animator->transitionView(), first);
    EXPECT_EQ(first->imageView()->frame(), (Rect{1, 2, 40, 30}));
    EXPECT_EQ(container->subviews().size(), 1u);
    container->layoutIfNeeded();
    EXPECT_EQ(first->frame(), container->bounds());
}

TEST(DetailContentProvidersTests, EveryProviderDeliversOnMainAndAGoneProviderStaysSilent) {
    platform::ManualClockScope clock;
    const platform::ui::UIImage picture(platform::gfx::Image(4, 3));
    // The downloader answers from a thread of its own.
    std::shared_ptr<platform::DispatchQueue> downloads =
        std::make_shared<platform::DispatchQueue>("downloads");
    mirevan::ImageURLLoad load = [downloads, picture](const platform::URL&, auto done) {
        downloads->async([done, picture] { done(picture); });
    };
    auto provider = std::make_shared<mirevan::MediaPicker::DetailsURLContentProvider>(
        load, *platform::URL::parse("https://cdn.example/p.jpg"));
    bool onMain = false, completed = false;
    auto subscription =
        provider->image({100, 100}).start([&](platform::Event<platform::ui::UIImage, platform::Never> event) {
            if (event.isValue()) onMain = platform::DispatchQueue::main()->isCurrent();
            if (event.kind() == platform::Event<platform::ui::UIImage, platform::Never>::Kind::completed)
                completed = true;
        });
    downloads->sync([] {});
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(completed);

    auto stream = provider->image({100, 100});
    provider.reset();
    bool heard = false;
    auto silent = stream.start([&](auto) { heard = true; });
    downloads->sync([] {});
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(heard);
    silent->dispose();  // a stream left silent never ends by itself: its subscriber lets go of it

    bool imageOnMain = false;
    auto single = mirevan::MediaPicker::DetailsImageContentProvider(picture).image({}).startWithValues(
        [&](platform::ui::UIImage) { imageOnMain = platform::DispatchQueue::main()->isCurrent(); });
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(imageOnMain);
}

namespace {

// The details screen shown through the zoom's own transitioning delegate in a 375 × 800 window.
struct DragScene {
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = [this] {
        surface.setSize({375, 800});
        return std::make_shared<platform::ui::UIWindow>(surface);
    }();
    ZoomLog log;
    std::shared_ptr<ZoomEnd> gallery = std::make_shared<ZoomEnd>("gallery", log);
    std::shared_ptr<ZoomEnd> details = std::make_shared<ZoomEnd>("details", log);
    std::shared_ptr<mirevan::MediaPicker::ZoomTransitionController> zoom =
        std::make_shared<mirevan::MediaPicker::ZoomTransitionController>(gallery, details);
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> detailsScreen = std::make_shared<UIViewController>();

    DragScene() {
        platform::ui::setRootViewController(*window, root);
        gallery->image = platform::ui::UIImage(platform::gfx::Image(400, 300));
        gallery->frame = Rect{10, 10, 80, 60};
        gallery->radius = 5;
        details->image = gallery->image;
        details->frame = Rect{0, 259.375, 375, 281.25};
        detailsScreen->modalPresentationStyle = platform::ui::UIModalPresentationStyle::custom;
        detailsScreen->transitioningDelegate = zoom;
        root->present(detailsScreen, true);
        clock->advance(0.6);
        log.clear();
    }
    // The user starts dragging the picture down.
    void startDrag() {
        zoom->isInteractive = true;
        detailsScreen->dismiss(true);
    }
    ZoomLog take() { return std::exchange(log, {}); }
};

}  // namespace

TEST(ZoomDismissalTests, TheDraggedPictureShrinksAndFadesWithTheDistance) {
    DragScene s;
    s.startDrag();
    EXPECT_EQ(s.take(), (ZoomLog{"details willStart source", "gallery willStart destination"}));
    auto transition = s.zoom->animator()->transitionView();
    ASSERT_TRUE(transition);
    const auto changed = platform::ui::UIGestureRecognizer::State::changed;
    s.zoom->interactionController()->didPan({0, 100}, {0, 0}, changed);
    EXPECT_DOUBLE_EQ(transition->fillView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(s.detailsScreen->view()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(transition->imageView()->transform().a, 0.75);
    s.zoom->interactionController()->didPan({0, 200}, {0, 0}, changed);
    EXPECT_DOUBLE_EQ(transition->fillView()->alpha(), 0) << "gone at a quarter of the height";
    EXPECT_DOUBLE_EQ(transition->imageView()->transform().a, 0.5);
}

TEST(ZoomDismissalTests, LettingGoPastATenthClosesAndShortOfItSpringsBack) {
    const auto ended = platform::ui::UIGestureRecognizer::State::ended;
    const auto cancelled = platform::ui::UIGestureRecognizer::State::cancelled;
    struct Case {
        const char* name;
        double drag, velocity;
        platform::ui::UIGestureRecognizer::State state;
        bool closes;
    };
    const Case cases[] = {
        {"9 % springs back", 72, 0, cancelled, false},
        {"exactly 10 % springs back", 80, 0, cancelled, false},
        {"11 % closes", 88, 0, cancelled, true},
        {"a cancelled drag ignores its fling", 70, 400, cancelled, false},
        {"a fling down closes", 70, 400, ended, true},
        {"a fling back up springs back", 70, -400, ended, false},
        {"half the height or more: scale 0, still lands in the thumbnail", 420, 0, ended, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragScene s;
        s.startDrag();
        s.take();
        const auto flying = s.zoom->animator()->transitionView()->imageView();
        s.zoom->interactionController()->didPan({0, c.drag}, {0, c.velocity}, c.state);
        s.clock->advance(0.6);
        if (c.closes) {
            EXPECT_EQ(s.take(), (ZoomLog{"gallery shown", "details hidden"}));
            EXPECT_EQ(s.root->presentedViewController(), nullptr);
            EXPECT_EQ(flying->frame(), (Rect{10, 10, 80, 60}));
            EXPECT_TRUE(flying->transform().isIdentity());
            EXPECT_DOUBLE_EQ(flying->layer().cornerRadius(), 5);
        } else {
            EXPECT_EQ(s.take(), (ZoomLog{"gallery hidden", "details shown"}));
            EXPECT_EQ(s.root->presentedViewController(), s.detailsScreen);
            EXPECT_DOUBLE_EQ(s.detailsScreen->view()->alpha(), 1);
        }
        EXPECT_EQ(s.zoom->animator()->transitionView(), nullptr);
        EXPECT_FALSE(s.zoom->interactionController()->isRunning());
    }
}
