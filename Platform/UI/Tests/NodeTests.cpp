#include <UI/Node.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <numbers>

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

std::shared_ptr<Node> tappable(gfx::Rect frame, std::string id) {
    auto n = Node::make();
    n->frame = frame;
    n->accessibilityIdentifier = std::move(id);
    n->onTap = [] {};
    return n;
}

std::string hit(Window& w, gfx::Point p) {
    Node* n = w.hitTest(p);
    return n ? n->accessibilityIdentifier : "";
}

}  // namespace

TEST(NodeTests, HitTestingHonoursOrderClipsVisibilityAndTransforms) {
    Window window;
    auto back = tappable({0, 0, 200, 200}, "back");
    auto front = tappable({50, 50, 100, 100}, "front");
    auto raised = tappable({0, 0, 40, 40}, "raised");
    raised->zIndex = 1;
    auto cover = tappable({0, 0, 40, 40}, "cover");  // later in order, but below the raised one
    window.root()->addChild(back);
    window.root()->addChild(raised);
    window.root()->addChild(cover);
    back->addChild(front);
    EXPECT_EQ(hit(window, {60, 60}), "front");
    EXPECT_EQ(hit(window, {10, 10}), "raised");
    EXPECT_EQ(hit(window, {190, 190}), "back");
    EXPECT_EQ(hit(window, {300, 300}), "");

    // A child outside a clipping parent cannot be hit there.
    auto overflow = tappable({180, 180, 100, 100}, "overflow");
    back->addChild(overflow);
    EXPECT_EQ(hit(window, {250, 250}), "overflow");
    back->clipsToBounds = true;
    EXPECT_EQ(hit(window, {250, 250}), "");

    front->isHidden = true;
    EXPECT_EQ(hit(window, {60, 60}), "back");
    back->isUserInteractionEnabled = false;
    EXPECT_EQ(hit(window, {60, 60}), "");

    // Rotated a quarter turn about its centre, a wide node becomes tall.
    auto bar = tappable({100, 400, 200, 20}, "bar");
    bar->transform = gfx::AffineTransform::rotation(std::numbers::pi / 2);
    window.root()->addChild(bar);
    EXPECT_EQ(hit(window, {200, 460}), "bar");
    EXPECT_EQ(hit(window, {120, 410}), "");
    gfx::Rect f = bar->frameInRoot();
    EXPECT_NEAR(f.width(), 20, 1e-9);
    EXPECT_NEAR(f.height(), 200, 1e-9);
    EXPECT_NEAR(f.minY(), 310, 1e-9);
}
