#include <Mirevan/GeneralEntities/GeneralViews/AdjustableBottomPopupView.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using PopupPointerKind = platform::ui::PointerEvent::Kind;

// A screen that shows the panel at its bottom over black, with a block of content of a given height.
class AdjustableBottomPopupViewTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 700}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<AdjustableBottomPopupView> panel = AdjustableBottomPopupView::make();

    void show(double contentHeight, std::optional<double> maxHeight = std::nullopt) {
        window->setBackgroundColor(gfx::Color::black());
        auto content = std::make_shared<ui::UIView>();
        content->setBackgroundColor(gfx::Color::hex(0x3366CC));
        panel->stackView()->addArrangedSubview(content);
        content->translatesAutoresizingMaskIntoConstraints = false;
        const auto c = ui::anchors(*content);
        ui::LayoutConstraint::activate(
            {c.width.equalToConstant(300), c.height.equalToConstant(contentHeight)});

        window->addSubview(panel);
        panel->translatesAutoresizingMaskIntoConstraints = false;
        const auto w = ui::anchors(*window);
        const auto p = ui::anchors(*panel);
        std::vector<ui::LayoutConstraintPtr> constraints{p.left.equalTo(w.left), p.right.equalTo(w.right),
                                                         p.bottom.equalTo(w.bottom)};
        if (maxHeight) constraints.push_back(p.height.lessThanOrEqualToConstant(*maxHeight));
        ui::LayoutConstraint::activate(constraints);
        advance();
    }
    void advance() {
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    gfx::Rect frame() { return panel->frame(); }
    gfx::Color pixel(gfx::Point p) { return surface.render().pixel(int(p.x), int(p.y)); }
    void scrollTo(double y) {
        panel->scrollView()->setContentOffset({0, y});
        advance();
    }
};

}  // namespace

TEST_F(AdjustableBottomPopupViewTests, ShortContentMakesThePanelExactlyAsTallAsItAndNothingScrolls) {
    panel->headerLabel()->setText("Pick a look");
    show(120);
    EXPECT_EQ(frame().height(), 36 + 120 + 32);
    EXPECT_EQ(frame().maxY(), 700);
    const auto scroll = panel->scrollView();
    EXPECT_LE(scroll->contentSize().height + scroll->contentInset().bottom, scroll->bounds().height())
        << "no room to scroll";

    // Only the top corners are rounded; the content block shows below the header's place.
    const auto f = frame();
    EXPECT_EQ(pixel({f.minX() + 1, f.minY() + 1}).rgba8(), gfx::Color::black().rgba8());
    EXPECT_EQ(pixel({f.maxX() - 2, f.minY() + 1}).rgba8(), gfx::Color::black().rgba8());
    EXPECT_EQ(pixel({f.minX() + 1, f.maxY() - 1}).rgba8(), gfx::Color::white().rgba8());
    EXPECT_EQ(pixel({f.minX() + 20, f.minY() + 20}).rgba8(), gfx::Color::white().rgba8());
    EXPECT_EQ(pixel({f.midX(), f.minY() + 36 + 60}).rgba8(), gfx::Color::hex(0x3366CC).rgba8());
    EXPECT_EQ(panel->headerView()->alpha(), 0);
}

TEST_F(AdjustableBottomPopupViewTests, TallContentScrollsInsideTheRoomAndTheTitledHeaderFadesAlongTheOffset) {
    panel->headerLabel()->setText("Pick a look");
    show(600, 300);
    EXPECT_EQ(frame().height(), 300) << "the owner's limit wins";
    EXPECT_EQ(panel->scrollView()->contentSize().height, 600);

    struct Step {
        double offset;
        double alpha;
    };
    for (const auto& step :
         {Step{5, 0}, Step{10, 0}, Step{22, 0.5}, Step{34, 1}, Step{200, 1}, Step{28, 0.75}, Step{0, 0}}) {
        scrollTo(step.offset);
        EXPECT_DOUBLE_EQ(panel->headerView()->alpha(), step.alpha) << step.offset;
    }
    scrollTo(200);
    const auto header = panel->headerView()->convert(panel->headerView()->bounds(), window.get());
    EXPECT_EQ(pixel({header.minX() + 5, header.minY() + 10}).rgba8(), gfx::Color::white().rgba8())
        << "the header covers the scrolled content";
    EXPECT_EQ(pixel({header.minX() + 5, header.maxY() - 0.5}).rgba8(), gfx::Color::hex(0xE5E5E5).rgba8());
}

TEST_F(AdjustableBottomPopupViewTests, WithoutATitleTheHeaderStaysHiddenAndTheCrossTellsTheOwner) {
    int closes = 0;
    panel->closeBlock = [&] { ++closes; };
    show(600, 300);
    scrollTo(100);
    EXPECT_EQ(panel->headerView()->alpha(), 0);

    const auto cross = panel->closeButton()->convert(panel->closeButton()->bounds(), window.get());
    EXPECT_EQ(cross.maxX(), 390 - 15);
    EXPECT_EQ(cross.minY(), frame().minY() + 15);
    window->sendPointer({PopupPointerKind::down, 0, cross.center(), clock->uptime()});
    window->sendPointer({PopupPointerKind::up, 0, cross.center(), clock->uptime()});
    advance();
    EXPECT_EQ(closes, 1);
}
