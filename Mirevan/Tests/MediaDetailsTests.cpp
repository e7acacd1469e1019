#include <Mirevan/GeneralEntities/Chat/MediaPicker/Details/DetailsVC.h>
#include <Mirevan/GeneralEntities/Chat/SendContentButton.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>

#include <Reactive/Signal.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <cmath>

using mirevan::MediaPicker::DetailsVC;
using mirevan::MediaPicker::ZoomAnimator;
using mirevan::MediaPicker::ZoomTransitionController;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = ui::PointerEvent::Kind;

namespace {

// A provider fed by hand, on main as the real ones deliver.
class HandFedDetailsProvider final : public mirevan::MediaPickerDetailContentProvider {
public:
    ImageStream image(gfx::Size fitting) override {
        requestedSize = fitting;
        auto [signal, observer] = platform::Signal<ui::UIImage, platform::Never>::pipe();
        feed = observer;
        return ImageStream(signal);
    }
    void deliver(int width, int height, gfx::Color color = gfx::Color::red()) {
        gfx::Image image(width, height);
        image.fill(color);
        feed->send(ui::UIImage(std::move(image)));
    }
    std::optional<platform::Observer<ui::UIImage, platform::Never>> feed;
    std::optional<gfx::Size> requestedSize;
};

// The grid end of the zoom: a thumbnail at a fixed place.
class DetailsGridEnd final : public mirevan::MediaPickerZoomAnimatorDelegate {
public:
    void transitionDidAbort(bool) override {}
    void transitionWillStart(ZoomAnimator&, bool) override {}
    void transitionDidEnd(ZoomAnimator&, bool) override {}
    std::optional<ui::UIImage> referenceImage(ZoomAnimator&) override {
        return ui::UIImage(gfx::Image(40, 30));
    }
    std::optional<gfx::Rect> referenceImageFrame(ZoomAnimator&) override { return gfx::Rect{10, 60, 80, 60}; }
    double referenceCornerRadius(ZoomAnimator&) override { return 5; }
};

// A chat-like screen in a 390 × 844 window that opens the details the way the gallery does.
struct DetailsScene {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIViewController> root = std::make_shared<ui::UIViewController>();
    std::shared_ptr<HandFedDetailsProvider> provider = std::make_shared<HandFedDetailsProvider>();
    std::shared_ptr<DetailsGridEnd> grid = std::make_shared<DetailsGridEnd>();
    std::shared_ptr<DetailsVC> details;
    std::vector<bool> closes;

    explicit DetailsScene(DetailsVC::Mode mode, bool zoom = false) {
        ui::setRootViewController(*window, root);
        details = std::make_shared<DetailsVC>(mode, provider);
        std::weak_ptr<ui::UIViewController> weakRoot = root;
        details->closeBlock = [this, weakRoot](bool sending) {
            closes.push_back(sending);
            if (auto r = weakRoot.lock()) r->dismiss(true);
        };
        if (zoom) {
            details->transitionController = std::make_shared<ZoomTransitionController>(grid, details);
            details->transitioningDelegate = details->transitionController;
            details->modalPresentationStyle = ui::UIModalPresentationStyle::custom;
        } else {
            details->modalPresentationStyle = ui::UIModalPresentationStyle::fullScreen;
        }
        root->present(details, true);
        advance(0.6);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void send(PointerKind kind, gfx::Point at) {
        window->sendPointer({kind, 0, at, clock->uptime()});
        advance(0.02);
    }
    void tap(const ui::UIView& view) {
        const auto at = view.convert(view.bounds().center(), nullptr);
        send(PointerKind::down, at);
        send(PointerKind::up, at);
        advance(0.6);
    }
    bool shown(const ui::UIView& view) const { return !view.isHidden() && view.window(); }
};

}  // namespace

TEST(MediaDetailsTests, TheBottomButtonsWaitForThePictureAndFollowTheMode) {
    struct Case {
        const char* name;
        int mode;
        bool send, share;
    };
    const Case cases[] = {
        {"send", DetailsVC::Mode::send, true, false},
        {"share", DetailsVC::Mode::share, false, true},
        {"both", DetailsVC::Mode::send | DetailsVC::Mode::share, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DetailsScene s(DetailsVC::Mode{c.mode});
        ASSERT_EQ(s.root->presentedViewController(), s.details);
        EXPECT_EQ(s.provider->requestedSize, (gfx::Size{390, 844}));
        EXPECT_TRUE(s.details->sendButton()->isHidden());
        EXPECT_TRUE(s.details->shareButton()->isHidden());
        EXPECT_TRUE(s.shown(*s.details->closeButton())) << "close works from the start";

        s.provider->deliver(30, 40);  // a provisional picture first
        s.provider->deliver(300, 400);
        s.advance(0.1);
        EXPECT_EQ(s.details->imageView()->image()->size(), (gfx::Size{300, 400}));
        EXPECT_EQ(s.shown(*s.details->sendButton()), c.send);
        EXPECT_EQ(s.shown(*s.details->shareButton()), c.share);
        if (c.send && c.share) {
            EXPECT_LT(s.details->sendButton()->frame().minX(), s.details->shareButton()->frame().minX())
                << "send first";
        }
    }
}

TEST(MediaDetailsTests, ButtonsSitInTheSafeAreaCornersAndCloseOrSendThroughTheOwner) {
    DetailsScene s(DetailsVC::Mode{DetailsVC::Mode::send});
    s.provider->deliver(300, 400);
    s.advance(0.1);
    const auto close = s.details->closeButton()->convert(s.details->closeButton()->bounds(), nullptr);
    EXPECT_EQ(close, (gfx::Rect{390 - 15 - 34, 47 + 16, 34, 34}));
    const auto send = s.details->sendButton()->convert(s.details->sendButton()->bounds(), nullptr);
    EXPECT_EQ(send, (gfx::Rect{390 - 15 - 44, 844 - 34 - 16 - 44, 44, 44}));

    s.tap(*s.details->sendButton());
    EXPECT_EQ(s.closes, std::vector<bool>{true});
    EXPECT_EQ(s.root->presentedViewController(), nullptr);

    DetailsScene again(DetailsVC::Mode{DetailsVC::Mode::send});
    again.tap(*again.details->closeButton());
    EXPECT_EQ(again.closes, std::vector<bool>{false});
}

TEST(MediaDetailsTests, WithoutAZoomTheScreenIsBlackAtOnceAndIgnoresDrags) {
    DetailsScene s(DetailsVC::Mode{DetailsVC::Mode::send});
    EXPECT_EQ(s.details->view()->backgroundColor(), gfx::Color::black());
    s.send(PointerKind::down, {195, 400});
    for (int i = 1; i <= 10; ++i) s.send(PointerKind::move, {195, 400.0 + 20 * i});
    s.send(PointerKind::up, {195, 600});
    EXPECT_TRUE(s.closes.empty());
    EXPECT_EQ(s.root->presentedViewController(), s.details);
}

TEST(MediaDetailsTests, ACancelledDragLeavesTheNextCloseANormalZoom) {
    DetailsScene s(DetailsVC::Mode{DetailsVC::Mode::send}, true);
    s.provider->deliver(300, 400);
    s.advance(0.6);
    s.send(PointerKind::down, {195, 400});
    for (int i = 1; i <= 3; ++i) s.send(PointerKind::move, {195, 400.0 + 10 * i});
    EXPECT_EQ(s.closes, std::vector<bool>{false}) << "a drag hands the close to the owner";
    EXPECT_TRUE(s.details->transitionController->isInteractive);
    s.send(PointerKind::cancel, {195, 430});
    s.advance(0.6);
    EXPECT_FALSE(s.details->transitionController->isInteractive);
    EXPECT_EQ(s.root->presentedViewController(), s.details) << "a short drag springs back";

    s.tap(*s.details->closeButton());
    EXPECT_EQ(s.closes, (std::vector<bool>{false, false}));
    EXPECT_EQ(s.root->presentedViewController(), nullptr)
        << "the close runs by itself, not waiting for a drag";
}

TEST(MediaDetailsTests, TheZoomSeesThePicturesAspectFitFrameOrTheZeroRectangle) {
    DetailsScene s(DetailsVC::Mode{DetailsVC::Mode::send});
    auto animator = std::make_shared<ZoomAnimator>(s.grid, s.details);
    EXPECT_EQ(s.details->referenceImageFrame(*animator), gfx::Rect{}) << "the zero rectangle, not none";
    s.provider->deliver(3000, 4000);
    s.advance(0.1);
    const auto frame = s.details->referenceImageFrame(*animator);
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->minX(), 0, 1e-9);
    EXPECT_NEAR(frame->minY(), 162, 1e-9);
    EXPECT_NEAR(frame->width(), 390, 1e-9);
    EXPECT_NEAR(frame->height(), 520, 1e-9);
    EXPECT_EQ(s.details->referenceCornerRadius(*animator), 0);
}

TEST(MediaDetailsTests, ShareOffersThePictureOnlyOnceItHasCome) {
    DetailsScene s(DetailsVC::Mode{DetailsVC::Mode::share});
    s.details->shareImage();
    s.advance(0.6);
    EXPECT_EQ(s.details->presentedViewController(), nullptr);
    s.provider->deliver(300, 400);
    s.advance(0.1);
    auto* button = s.details->shareButton()->subviews().at(0).get();
    EXPECT_EQ(button->frame().size, (gfx::Size{34, 34}));
    s.tap(*button);
    ASSERT_NE(s.details->presentedViewController(), nullptr);
    EXPECT_EQ(s.root->presentedViewController(), s.details) << "the details stay under the sheet";
}

TEST(MediaDetailsTests, TheScreenDrawsThePictureOnBlackWithItsButtons) {
    DetailsScene s(DetailsVC::Mode{DetailsVC::Mode::send | DetailsVC::Mode::share});
    s.provider->deliver(300, 400, gfx::Color::rgb(0, 0, 1));
    s.advance(0.1);
    const auto image = s.surface.render();
    const auto near = [](gfx::Color a, gfx::Color b) {
        return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05;
    };
    EXPECT_TRUE(near(image.pixel(195, 422), gfx::Color::rgb(0, 0, 1))) << "the picture in the middle";
    EXPECT_TRUE(near(image.pixel(195, 100), gfx::Color::black())) << "black above the aspect-fit picture";
    const auto send = s.details->sendButton()->convert(s.details->sendButton()->bounds(), nullptr);
    EXPECT_TRUE(near(image.pixel(int(send.minX()) + 6, int(send.midY())), gfx::Color::white()))
        << "the white send button";
    const auto close = s.details->closeButton()->convert(s.details->closeButton()->bounds(), nullptr);
    EXPECT_TRUE(near(image.pixel(int(close.midX()), int(close.midY())), gfx::Color::white())) << "the cross";
}
