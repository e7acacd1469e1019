#include "KitFixture.h"

#include <MirevanUIKit/BlurredPopupContainer.h>
#include <MirevanUIKit/BlurredPopupPresentation.h>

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
        return ui::ZStack(
            ui::Alignment::center(),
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

namespace mirevan {
namespace {

using namespace testing;

struct PopupItem {
    std::string id;
    std::string title;
};

struct PresentingModel : platform::ObservableObject {
    platform::Published<std::optional<PopupItem>> item{this, std::nullopt};
};

struct PresentingScreen {
    ui::ObservedObject<PresentingModel> model;
    ui::AnyView body() const {
        return ui::AnyView(ui::Color::white()) | ui::ignoresSafeArea() |
               blurredPopup<PopupItem, std::string>(
                   model->item.value(), [](const PopupItem& item) { return item.id; },
                   [](const PopupItem& item, const BlurredPopupContainerState&) -> ui::AnyView {
                       return ui::Text(item.title) | ui::frame(std::nullopt, 300) |
                              blurredPopupPresentationDetents(
                                  {BlurredPopupPresentationDetent::relative(0.5)});
                   });
    }
};

class BlurredPopupPresentationTest : public KitFixture {
protected:
    std::shared_ptr<PresentingModel> model = std::make_shared<PresentingModel>();
    void SetUp() override { host(PresentingScreen{model}); }
    void set(std::optional<PopupItem> item) {
        model->item = std::move(item);
        driver().settle();
    }
    bool shows(const std::string& title) { return driver().findText(title) != nullptr; }
    // On screen: its text lies above the bottom edge.
    bool isUp(const std::string& title) { return shows(title) && driver().frameOfText(title).minY() < 800; }
};

TEST_F(BlurredPopupPresentationTest, PresentDismissAndReplaceWaitForThePopupToSlideOut) {
    set(PopupItem{"a", "Popup A"});
    driver().advance(0.6);
    EXPECT_TRUE(isUp("Popup A")) << "risen after 0.1 s in 0.35 s";

    set(std::nullopt);
    driver().advance(0.3);
    EXPECT_TRUE(shows("Popup A")) << "the layer stays while the popup slides out";
    driver().advance(0.3);
    EXPECT_FALSE(shows("Popup A"));

    set(PopupItem{"a", "Popup A"});
    driver().advance(0.6);
    set(PopupItem{"b", "Popup B"});
    driver().advance(0.2);
    set(PopupItem{"c", "Popup C"});
    driver().advance(0.3);
    EXPECT_FALSE(shows("Popup B")) << "the second replace called the first off";
    driver().advance(0.6);
    EXPECT_TRUE(isUp("Popup C"));
    EXPECT_FALSE(shows("Popup B"));

    // The same identity with new contents changes nothing.
    set(PopupItem{"c", "Popup C, updated"});
    driver().advance(0.6);
    EXPECT_TRUE(isUp("Popup C"));
}

TEST_F(BlurredPopupPresentationTest, AnItemSetAgainAsItsRemovalIsDueKeepsThePopup) {
    set(PopupItem{"a", "Popup A"});
    driver().advance(0.6);
    // The item comes back in the very turn in which the removal's wait ends.
    platform::DispatchQueue::main()->asyncAfter(0.35, [this] { model->item = PopupItem{"a", "Popup A"}; });
    set(std::nullopt);
    driver().advance(0.35);
    driver().advance(0.6);
    EXPECT_TRUE(isUp("Popup A"));
}

}  // namespace
}  // namespace mirevan
