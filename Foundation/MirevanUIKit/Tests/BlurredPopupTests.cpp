#include "KitFixture.h"

#include <MirevanUIKit/BlurredPopupContainer.h>
#include <MirevanUIKit/BlurredPopupPresentation.h>
#include <MirevanUIKit/BlurredPopupScrollContent.h>
#include <MirevanUIKit/HapticEnvironment.h>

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

// A popup whose content is a long list in its own scroll view, handed over to the container.
struct ListPopupScreen {
    std::optional<double> scrollToTopOffset;
    bool adoptsScrolling = true;
    std::function<void(const HapticEvent&)> played;
    ui::AnyView body() const {
        std::vector<ui::AnyView> rows;
        for (int i = 0; i < 40; ++i)
            rows.push_back(ui::Text("Row " + std::to_string(i)) | ui::frame(std::nullopt, 50) |
                           ui::accessibilityIdentifier("row." + std::to_string(i)));
        bool adopts = adoptsScrolling;
        return ui::ZStack(ui::Alignment::center(),
                          {ui::Color::white() | ui::ignoresSafeArea(),
                           BlurredPopupContainer(
                               true, {Detent::large(), Detent::relative(0.5)}, false, std::nullopt,
                               scrollToTopOffset,
                               [rows, adopts](const BlurredPopupContainerState& state) -> ui::AnyView {
                                   auto list =
                                       ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 0, rows));
                                   if (!adopts) return list | ui::accessibilityIdentifier("content");
                                   return ui::AnyView(ui::ScrollView(ui::ScrollAxes::vertical, list, false)) |
                                          blurredPopupScrollContent() |
                                          ui::frame(std::nullopt, state.containerHeight) |
                                          ui::accessibilityIdentifier("content");
                               })}) |
               playHaptic({played});
    }
};

TEST_F(BlurredPopupContainerTest, TheContentsScrollViewScrollsOnlyAtTheLargeDetent) {
    host(ListPopupScreen{});
    frames(1);
    const double C = containerHeight();
    ASSERT_NEAR(contentTop(), 47 + C / 2, 1);
    double rowInPopup = driver().frame("row.0").minY() - contentTop();

    // At the half detent a drag on the list moves the popup, not the list.
    driver().drag({195, 600}, {195, 350}, 0.5);
    frames(1);
    EXPECT_NEAR(contentTop(), 47, 1);
    EXPECT_NEAR(driver().frame("row.0").minY() - contentTop(), rowInPopup, 1);

    // At the large detent the list scrolls and the popup stays.
    driver().drag({195, 600}, {195, 350}, 0.5);
    frames(1);
    EXPECT_NEAR(contentTop(), 47, 1);
    EXPECT_LT(driver().frame("row.0").minY() - contentTop(), rowInPopup - 100);
}

TEST_F(BlurredPopupContainerTest, TheScrollToTopButtonShowsPastItsOffsetAndBringsTheTallestDetentBack) {
    std::vector<HapticEvent> played;
    host(ListPopupScreen{-300, false, [&](const HapticEvent& e) { played.push_back(e); }});
    frames(1);
    EXPECT_FALSE(driver().exists(BlurredPopupContainer::kScrollToTopButton));
    driver().drag({195, 600}, {195, 300}, 0.5);  // to the large detent
    frames(1);
    ASSERT_NEAR(contentTop(), 47, 1);
    EXPECT_FALSE(driver().exists(BlurredPopupContainer::kScrollToTopButton));

    // Scrolled on into the long popup: 200 points past the top is not enough, 400 is.
    driver().drag({195, 600}, {195, 400}, 1.5, 30);
    frames(1);
    ASSERT_LT(contentTop(), -100);
    EXPECT_EQ(driver().exists(BlurredPopupContainer::kScrollToTopButton), contentTop() < -300);
    driver().drag({195, 700}, {195, 300}, 1.5, 30);
    frames(1);
    ASSERT_LT(contentTop(), -300);
    ASSERT_TRUE(driver().exists(BlurredPopupContainer::kScrollToTopButton));
    auto button = driver().frame(BlurredPopupContainer::kScrollToTopButton);
    EXPECT_NEAR(button.maxX(), 390 - 15, 1);
    EXPECT_NEAR(button.maxY(), 844 - 15, 1);
    EXPECT_NEAR(button.width(), 44, 0.5);

    driver().tap(BlurredPopupContainer::kScrollToTopButton);
    frames(2);  // moved back, and the button faded out
    EXPECT_NEAR(contentTop(), 47, 1);
    EXPECT_EQ(played, (std::vector<HapticEvent>{HapticEvent::button()}));
    EXPECT_FALSE(driver().exists(BlurredPopupContainer::kScrollToTopButton));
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
               blurredPopup<PopupItem>(
                   model->item.value(),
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
