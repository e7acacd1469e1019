#pragma once

#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Controllers/UIViewControllerTransitioning.h>
#include <UI/Kit/NSAttributedString.h>

#include <Reactive/AnyCancellable.h>
#include <Reactive/PassthroughSubject.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// The kind of bar a screen wants above it.
enum class QZNavigationBarBackground : int {
    unknown = 0,  // not allowed: a screen must choose
    black = 1,
    white = 2,
    whiteWithShadow = 3,
    transparent = 4,
    clear = 5,
    clearDark = 6,
    customViewLightControls = 7,
    customViewDarkControls = 8,
    serial = 9,
    customColor = 10,
};

// What a screen answers about its navigation bar. Screens that do not adopt it get the defaults.
class QZNavigationStyling {
public:
    virtual ~QZNavigationStyling() = default;
    virtual QZNavigationBarBackground qz_navigationBarBackground() const {
        return QZNavigationBarBackground::white;
    }
    // The controls' colour; none lets a custom-view bar choose by its controls' style.
    virtual std::optional<platform::gfx::Color> qz_navigationBarTintColor() const {
        return platform::gfx::Color::black();
    }
    virtual std::shared_ptr<platform::ui::UIView> qz_customNavigationBarBackgroundView() const {
        return nullptr;
    }
    virtual std::optional<platform::gfx::Color> qz_customNavigationBarBackgroundColor() const {
        return std::nullopt;
    }
    // 0 asks for dark controls, 1 for light ones.
    virtual std::optional<int> qz_navigationBarStyle() const { return std::nullopt; }
    virtual std::optional<platform::ui::Attributes> qz_navigationBarTitleAttributes() const {
        return std::nullopt;
    }
};

// The numbered image showing a screen's place in a series of screens.
class QZSerialCounterView : public platform::ui::UIView {
public:
    QZSerialCounterView();
    // Shows "serial_counter<n>"; a number without an image shows nothing.
    void setNumber(unsigned number);
    unsigned number() const { return number_; }
    const std::shared_ptr<platform::ui::UIImageView>& counterView() const { return counterView_; }

private:
    std::shared_ptr<platform::ui::UIImageView> counterView_;
    unsigned number_ = 0;
};

// Stands in for a transition coordinator while no transition runs: alongside animations and
// completions run at once.
class QZEmptyTransitionCoordinator : public platform::ui::UIViewControllerTransitionCoordinator {
public:
    bool animateAlongsideTransition(Block animation, Block completion) override;
    void notifyWhenInteractionChanges(Block handler) override;
    bool isCancelled() const override { return false; }
    bool isAnimated() const override;
    bool isInteractive() const override;
    double transitionDuration() const override;
    double percentComplete() const override;
    std::shared_ptr<platform::ui::UIViewController> viewController(
        platform::ui::UITransitionContextKey key) const override;
    platform::ui::UIView* container() const override;
};

// The navigation controller of the app's older flows: it restyles its one bar for whichever screen is
// about to be on top, along the push or pop, and puts the previous look back when an interactive pop
// is called off.
class QZNavigationController : public platform::ui::UINavigationController,
                               public platform::ui::UINavigationController::Delegate {
public:
    // The controller is its own delegate, so it is made shared.
    static std::shared_ptr<QZNavigationController> make(std::shared_ptr<platform::ui::UIViewController> root);

    // Every screen about to be on top.
    platform::PassthroughSubject<std::weak_ptr<platform::ui::UIViewController>>& topViewControllerSignal() {
        return topViewControllerSignal_;
    }
    std::shared_ptr<platform::ui::UIView> customBackgroundView() const {
        return customBackgroundView_.lock();
    }

    // Sets the bar's standard and scroll-edge looks: transparent for the clear colour, else opaque in
    // the colour with a hairline of the shadow colour.
    static void updateNavigationBar(platform::ui::UINavigationBar& bar,
                                    std::optional<platform::gfx::Color> color,
                                    std::optional<platform::gfx::Color> shadowColor);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void willShow(platform::ui::UINavigationController& nav, platform::ui::UIViewController& vc,
                  bool animated) override;

    void setTitleTextAttributesWithColor(platform::gfx::Color color);
    void setupNavBarWithColor(std::optional<platform::gfx::Color> color,
                              platform::ui::UIViewControllerTransitionCoordinator& coordinator,
                              platform::gfx::Color controlsColor, platform::gfx::Color barShadowColor,
                              platform::ui::UIBarStyle barStyle);
    void setupSerialNavigationBar();
    void setupOpaqueCustomNavBarWithView(std::shared_ptr<platform::ui::UIView> view, bool darkControls,
                                         std::optional<platform::gfx::Color> controlsColor,
                                         platform::ui::UIViewControllerTransitionCoordinator& coordinator);
    void setupOpaqueBlackNavBar(platform::ui::UIViewControllerTransitionCoordinator& coordinator);
    void setupTransparentNavBar(platform::ui::UIViewControllerTransitionCoordinator& coordinator);

private:
    explicit QZNavigationController(std::shared_ptr<platform::ui::UIViewController> root);
    void setupNavBar();
    void setupNavBarSignals();
    void restyle(QZNavigationBarBackground value);
    void removeCustomBackgroundView();
    void placeCustomBackgroundView(const std::shared_ptr<platform::ui::UIView>& view);

    platform::PassthroughSubject<std::weak_ptr<platform::ui::UIViewController>> topViewControllerSignal_;
    platform::AnyCancellable restyling_;
    std::weak_ptr<platform::ui::UIView> customBackgroundView_;
};

// The answers of a screen about its bar: its own when it adopts the styling, the defaults otherwise.
const QZNavigationStyling& navigationStyling(const platform::ui::UIViewController& vc);

// The next screen's back button shows the arrow alone.
void qz_setCustomBackButton(platform::ui::UIViewController& vc);
// The left item becomes the arrow, tinted black, running `handler` when tapped.
void qz_setArrowBackButtonWithHandler(platform::ui::UIViewController& vc, std::function<void()> handler);
// An item with an image that hands itself to `handler` when tapped.
std::shared_ptr<platform::ui::UIBarButtonItem> qz_barButtonItem(
    std::optional<platform::ui::UIImage> image, platform::ui::UIBarButtonItem::Style style,
    std::function<void(platform::ui::UIBarButtonItem&)> handler);

}  // namespace mirevan
