#include "KitFixture.h"

#include <MirevanUIKit/DebugAids.h>
#include <MirevanUIKit/ItemsFrames.h>

namespace mirevan {
namespace {

using namespace testing;

enum class HintTarget { toggle, promptsButton };
using HintFrames = ItemsFrameAnchorsPreference<HintTarget>::Value;

// A hint that rings the prompts button, drawn by the screen's root from the frame the button published
// deep inside a padded, stacked input bar.
ui::AnyView hintRing(const HintFrames& frames) {
    return ui::GeometryReader([frames](const ui::GeometryProxy& g) -> ui::AnyView {
        auto it = frames.find(HintTarget::promptsButton);
        if (it == frames.end()) return ui::EmptyView();
        gfx::Rect r = ui::resolve(g, it->second);
        return ui::AnyView(ui::Color(gfx::Color::hex(0xff0000))) | ui::frame(r.width(), r.height()) |
               ui::accessibilityIdentifier("hint.ring") | ui::offset(r.minX(), r.minY());
    });
}

struct ChatRoot {
    ui::State<bool> showsToggle{true};
    std::function<void(const HintFrames&)> onChange;
    ui::AnyView body() const {
        std::vector<ui::AnyView> header;
        if (*showsToggle)
            header.push_back(ui::Text("AI") | ui::padding(6) | itemsFrameAnchor(HintTarget::toggle));
        auto inputBar = ui::HStack({ui::Spacer(), ui::Color(gfx::Color::hex(0x0000ff)) | ui::frame(44, 30) |
                                                      ui::accessibilityIdentifier("prompts") |
                                                      itemsFrameAnchor(HintTarget::promptsButton)}) |
                        ui::padding(ui::EdgeInsets{0, 16, 20, 16});
        return ui::VStack(ui::HorizontalAlignment::leading, 0,
                          {ui::VStack(ui::HorizontalAlignment::leading, 0, header),
                           ui::Button(ui::Text("hide"), [s = showsToggle] { s.set(false); }) |
                               ui::accessibilityIdentifier("hide"),
                           ui::Spacer(), inputBar}) |
               onItemsFramesChange<HintTarget>(onChange) |
               overlayItemsFrames<HintTarget>(ui::Alignment::topLeading(), hintRing);
    }
};

class ItemsFramesTest : public KitFixture {};

TEST_F(ItemsFramesTest, AContainerPointsAtAnIdentifiedChildWhereverItStands) {
    std::vector<HintFrames> seen;
    host(ChatRoot{.onChange = [&](const HintFrames& f) { seen.push_back(f); }});

    auto button = driver().frame("prompts");
    EXPECT_EQ(driver().frame("hint.ring"), button);
    // The ring is drawn over the button, in the overlay.
    EXPECT_TRUE(near(pixel(button.center()), gfx::Color::hex(0xff0000)));

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().size(), 2u);
    driver().tap("hide");
    driver().settle();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().count(HintTarget::toggle), 0u);
    EXPECT_EQ(seen.back().size(), 1u);
}

TEST(ItemsFrameAnchorsPreferenceTest, ALaterAnchorOfTheSameIdWins) {
    HintFrames value{{HintTarget::toggle, {gfx::Rect{0, 0, 1, 1}}}};
    ItemsFrameAnchorsPreference<HintTarget>::reduce(
        value, {{HintTarget::toggle, {gfx::Rect{5, 5, 2, 2}}}, {HintTarget::promptsButton, {}}});
    EXPECT_EQ(value.at(HintTarget::toggle).window, (gfx::Rect{5, 5, 2, 2}));
    EXPECT_EQ(value.size(), 2u);
}

TEST_F(ItemsFramesTest, TheSizeOverlayNamesTheViewsSize) {
    host(ui::Color::white() | ui::frame(200, 100) | debugSizeOverlay(gfx::Color::black()));
    EXPECT_TRUE(driver().findText("200 X 100"));
}

}  // namespace
}  // namespace mirevan
