#include "KitFixture.h"

#include <MirevanUIKit/ActionButtons.h>
#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/ClipFadeText.h>
#include <MirevanUIKit/HapticEnvironment.h>

#include <Runtime/Sleep.h>

namespace mirevan {
namespace {

using namespace testing;
using AppTheme::Buttons::ButtonSize;

class ActionButtonsTest : public KitFixture {
protected:
    void showAsync(bool showLoader) {
        host(AsyncActionButton(
                 showLoader,
                 [this]() -> platform::Task<void> {
                     ++started;
                     co_await platform::sleep(1);
                     ++finished;
                 },
                 [] { return ui::AnyView(ui::Text("Continue")); }) |
             AppTheme::Buttons::Styles::secondary(ButtonSize::L) | ui::accessibilityIdentifier("button") |
             ui::padding(ui::EdgeSet::horizontal(), 45));
    }
    void step(double seconds) {
        clock_->advance(seconds);
        driver().settle();
    }
    int started = 0;
    int finished = 0;
};

TEST_F(ActionButtonsTest, AnAsyncButtonLoadsWhileItsActionRuns) {
    showAsync(true);
    double wide = driver().frame("button").width();
    driver().tap("button");
    step(0.5);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(driver().findText("Continue")) << "the spinner replaces the title";
    EXPECT_LT(driver().frame("button").width(), wide) << "narrowed to a square";
    driver().tap("button");
    step(0.1);
    EXPECT_EQ(started, 1) << "no second run while loading";

    step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(driver().findText("Continue"));
    EXPECT_EQ(driver().frame("button").width(), wide);
}

TEST_F(ActionButtonsTest, WithoutALoaderEveryTapStartsARun) {
    showAsync(false);
    for (int i = 0; i < 3; ++i) {
        driver().tap("button");
        step(0.1);
    }
    EXPECT_EQ(started, 3);
    step(1);
    EXPECT_EQ(finished, 3);
}

struct Options {
    ui::State<bool> selected{false};
    std::function<void(const HapticEvent&)> record;
    ui::AnyView body() const {
        return OptionButton(selected.binding(),
                            [] { return ui::AnyView(ui::Text("Option 1") | ui::padding(12)); }) |
               ui::accessibilityIdentifier("option") | playHaptic({record});
    }
};

TEST_F(ActionButtonsTest, AnOptionTogglesAndPlaysTheSelection) {
    std::vector<HapticEvent> played;
    host(ui::ZStack(ui::Alignment::center(),
                    {ui::Color::black() | ui::ignoresSafeArea(),
                     Options{ui::State<bool>{false}, [&](const HapticEvent& e) { played.push_back(e); }}}));
    auto f = driver().frame("option");
    ui::Point edge{f.midX(), f.minY() + 0.5};
    double before = pixel(edge).r;
    driver().tap("option");
    step(1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], HapticEvent::selection());
    EXPECT_GT(pixel(edge).r, before + 0.3) << "the glowing outline";
    driver().tap("option");
    step(1);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_NEAR(pixel(edge).r, before, 0.05);
}

TEST_F(ActionButtonsTest, ClipFadeTextFadesOnlyWhenItOverflows) {
    auto show = [&](std::string text, ClipFadeText::ClipFadeMode mode) {
        host(ui::ZStack(ui::Alignment::center(),
                        {ui::Color::black() | ui::ignoresSafeArea(),
                         ClipFadeText(std::move(text), mode, 16) | ui::foregroundColor(gfx::Color::white()) |
                             ui::accessibilityIdentifier("text") | ui::frame(200, 40)}));
        step(0.1);
    };
    show("Hi", ClipFadeText::ClipFadeMode::tail);
    EXPECT_LT(driver().frame("text").width(), 40);

    show("A line of text that is far wider than the room it gets", ClipFadeText::ClipFadeMode::tail);
    auto f = driver().frame("text");
    EXPECT_EQ(f.width(), 200);
    // Nothing is drawn past the trailing edge's fade, and the brightest glyph pixels near it are dim.
    gfx::Image image = window().render();
    auto brightest = [&](double from, double to) {
        double best = 0;
        for (int x = int(from * 3); x < int(to * 3); ++x)
            for (int y = int(f.minY() * 3); y < int(f.maxY() * 3); ++y)
                best = std::max(best, image.pixel(x, y).r);
        return best;
    };
    EXPECT_GT(brightest(f.minX(), f.minX() + 40), 0.8) << "the head stays readable";
    EXPECT_LT(brightest(f.maxX() - 3, f.maxX()), 0.25) << "the tail fades out";
    EXPECT_LT(brightest(f.maxX() + 1, f.maxX() + 40), 0.01) << "and is cut at the edge";
}

}  // namespace
}  // namespace mirevan
