#include <Mirevan/GeneralEntities/GeneralViews/QZAlertView.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = platform::ui::PointerEvent::Kind;

namespace {

class QZAlertViewTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 390, 844});
    std::vector<int> taps;

    void SetUp() override {
        screen->setBackgroundColor(gfx::Color::white());
        window->addSubview(screen);
        window->layoutAndDisplay();
    }
    // Shown the way callers show it: the card, its overlay on a screen's view, then `show()`.
    std::shared_ptr<QZAlertHolderView> showAlert(std::optional<std::string> title,
                                                 std::optional<std::string> text,
                                                 std::vector<std::string> buttons, bool plainLast,
                                                 std::optional<platform::URL> readMore = std::nullopt) {
        auto alert = std::make_shared<QZAlertView>(
            std::move(title), std::move(text), std::move(buttons), std::move(readMore),
            [this](int index) { taps.push_back(index); }, plainLast);
        auto holder = QZAlertHolderView::make(alert);
        holder->parentView = screen;
        holder->show();
        advance(0.1);
        return holder;
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void tap(gfx::Point p) {
        window->sendPointer({PointerKind::down, 0, p, clock->uptime()});
        window->sendPointer({PointerKind::up, 0, p, clock->uptime()});
        advance(0.4);  // past the wait for a second tap
    }
    gfx::Color pixel(gfx::Point p) { return surface.render().pixel(int(p.x), int(p.y)); }
    static QZAlertView& card(const QZAlertHolderView& holder) {
        return static_cast<QZAlertView&>(*holder.view());
    }
    gfx::Rect frameOf(const ui::UIView& view) { return view.convert(view.bounds(), screen.get()); }
};

bool alertColourNear(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

}  // namespace

TEST_F(QZAlertViewTests, AWhiteCardIsCentredOnTheDimmedScreenWithItsButtonsInAColumn) {
    const auto holder = showAlert("End conversation?", "You can start again later.", {"End", "Cancel"}, true);
    const auto& alert = card(*holder);
    const auto cardFrame = frameOf(alert);
    EXPECT_DOUBLE_EQ(cardFrame.width(), 280);
    EXPECT_NEAR(cardFrame.midX(), 195, 0.5);
    EXPECT_NEAR(cardFrame.midY(), 422, 0.5);

    const auto filled = frameOf(*alert.buttons()[0]);
    const auto plain = frameOf(*alert.buttons()[1]);
    EXPECT_DOUBLE_EQ(filled.height(), 48);
    EXPECT_NEAR(plain.minY() - filled.maxY(), 6, 0.01) << "the plain last button sits close";
    EXPECT_NEAR(cardFrame.maxY() - plain.maxY(), 20, 0.01);

    // Drawn: black at 30 % over the screen, the white card, the black pill with white text around it.
    EXPECT_TRUE(alertColourNear(pixel({10, 10}), gfx::Color::rgb(0.7, 0.7, 0.7)));
    EXPECT_TRUE(alertColourNear(pixel({cardFrame.minX() + 8, cardFrame.midY()}), gfx::Color::white()));
    EXPECT_TRUE(alertColourNear(pixel({filled.minX() + 26, filled.midY()}), gfx::Color::black()));
    EXPECT_TRUE(alertColourNear(pixel({plain.minX() + 4, plain.midY()}), gfx::Color::white()))
        << "no pill behind it";
    EXPECT_EQ(alert.buttons()[1]->titleColor(ui::UIControlState::normal), gfx::Color::black());
}

TEST_F(QZAlertViewTests, TheFirstButtonAndTheLinkKeepTheirGapsWhateverPrecedesThem) {
    const auto bare = showAlert(std::nullopt, std::nullopt, {"OK"}, false);
    EXPECT_NEAR(frameOf(*card(*bare).buttons()[0]).minY() - frameOf(card(*bare)).minY(), 30, 0.01);
    bare->close();
    advance(0.1);

    const auto linked =
        showAlert(std::nullopt, std::nullopt, {"OK"}, false, platform::URL::parse("https://example.com/faq"));
    const auto top = frameOf(card(*linked)).minY();
    const auto link = frameOf(*card(*linked).readMoreButton());
    EXPECT_NEAR(link.minY() - top, 12, 0.01);
    EXPECT_DOUBLE_EQ(link.height(), 20);
    EXPECT_NEAR(frameOf(*card(*linked).buttons()[0]).minY() - link.maxY(), 30, 0.01);

    const auto single = showAlert("One", std::nullopt, {"Only"}, true);
    const auto& only = *card(*single).buttons()[0];
    EXPECT_EQ(only.titleColor(ui::UIControlState::normal), gfx::Color::black());
    EXPECT_EQ(only.backgroundColor(), std::nullopt);
}

TEST_F(QZAlertViewTests, AButtonReportsItsOwnPositionEvenWhenTitlesRepeatAndThenTheOverlayGoes) {
    const auto holder = showAlert("Pick", std::nullopt, {"Same", "Same", "Other"}, false);
    const auto second = frameOf(*card(*holder).buttons()[1]);
    tap({second.midX(), second.midY()});
    EXPECT_EQ(taps, (std::vector<int>{1}));
    EXPECT_EQ(holder->superview(), nullptr) << "removed once the fade ends";
}

TEST_F(QZAlertViewTests, OnlyTheDimmedAreaClosesTheOverlayAndStackedAlertsCloseOneByOne) {
    const auto lower = showAlert("First", std::nullopt, {"OK"}, false);
    const auto upper = showAlert("Second", "On top", {"Yes", "No"}, false);
    EXPECT_EQ(screen->subviews().back(), upper);

    const auto cardFrame = frameOf(card(*upper));
    tap({cardFrame.minX() + 6, cardFrame.minY() + 6});
    EXPECT_EQ(upper->superview(), screen.get()) << "a tap on the card's white area";

    tap({10, 10});
    EXPECT_EQ(upper->superview(), nullptr);
    EXPECT_EQ(lower->superview(), screen.get()) << "the first waits underneath";
    EXPECT_TRUE(taps.empty());
    tap({10, 10});
    EXPECT_EQ(lower->superview(), nullptr);
    EXPECT_TRUE(taps.empty());
}

TEST_F(QZAlertViewTests, WithoutAParentNothingIsShown) {
    auto alert = std::make_shared<QZAlertView>("Title", std::nullopt, std::vector<std::string>{"OK"},
                                               std::nullopt, nullptr, false);
    auto holder = QZAlertHolderView::make(alert);
    holder->parentView = nullptr;
    holder->show();
    EXPECT_EQ(holder->superview(), nullptr);
    std::weak_ptr<QZAlertHolderView> weakHolder = holder;
    holder.reset();
    alert.reset();
    EXPECT_TRUE(weakHolder.expired()) << "the card refers back weakly";
}
