#include "KitFixture.h"

#include <MirevanUIKit/BlurredPopupContainer.h>

namespace mirevan {
namespace {

using namespace testing;
using Detent = BlurredPopupPresentationDetent;

struct PopupModel : platform::ObservableObject {
    platform::Published<bool> isPresented{this, true};
    std::vector<Detent> detents{Detent::large(), Detent::relative(0.5)};
    BlurredPopupContainerState lastState;
};

struct PopupScreen {
    ui::ObservedObject<PopupModel> model;
    ui::AnyView body() const {
        auto m = model.get();
        return ui::ZStack(ui::Alignment::center(),
                          {ui::Color::white() | ui::ignoresSafeArea(),
                           BlurredPopupContainer(m->isPresented.value(), m->detents, false, std::nullopt, std::nullopt,
                                                 [m](const BlurredPopupContainerState& state) -> ui::AnyView {
                                                     m->lastState = state;
                                                     return ui::AnyView(ui::Color::red()) |
                                                            ui::frame(std::nullopt, state.containerHeight) |
                                                            ui::accessibilityIdentifier("content");
                                                 })});
    }
};

class BlurredPopupContainerTest : public KitFixture {
protected:
    std::shared_ptr<PopupModel> model = std::make_shared<PopupModel>();
    double containerHeight() { return 844 - 47 - 34; }
    double contentTop() { return driver().frame("content").minY(); }
    // The display link redraws the node tree every frame; frames are read from the tree.
    void frames(double seconds) { driver().advance(seconds); }
};

TEST_F(BlurredPopupContainerTest, RisesAfterATenthToItsLowestDetentAndSnapsOnRelease) {
    host(PopupScreen{model});
    const double C = containerHeight();
    EXPECT_GE(contentTop(), 844) << "hidden below the bottom edge at first";
    frames(0.1);
    EXPECT_GE(contentTop(), 843);
    frames(0.2);
    double rising = contentTop();
    EXPECT_LT(rising, 844);
    EXPECT_GT(rising, 47 + C / 2 + 1) << "still on its way after 0.3 s";
    frames(0.3);
    EXPECT_NEAR(contentTop(), 47 + C / 2, 1);
    EXPECT_NEAR(model->lastState.visibleHeight, C / 2, 1);
    EXPECT_EQ(model->lastState.currentDetent, Detent::relative(0.5).id);

    // Dragged up and released short of the top: the nearest detent is the large one.
    driver().drag({195, 700}, {195, 450}, 0.5);
    frames(1);
    EXPECT_NEAR(contentTop(), 47, 1);
    EXPECT_EQ(model->lastState.currentDetent, Detent::large().id);

    // Hidden, it keeps its detent and comes back to it.
    model->isPresented = false;
    frames(0.5);
    EXPECT_GE(contentTop(), 843);
    model->isPresented = true;
    frames(0.5);
    EXPECT_NEAR(contentTop(), 47, 1);
}

}  // namespace
}  // namespace mirevan
