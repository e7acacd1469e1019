#include <Mirevan/Utilities/DesignSystem/QZNavigationController.h>

#include <Mirevan/Utilities/Categories/DeviceModel.h>
#include <Mirevan/Utilities/Categories/ImageExtras.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Reactive/Publishers.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

#include <stdexcept>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using Background = QZNavigationBarBackground;

namespace {

[[noreturn]] void notImplemented() {
    throw std::logic_error("Not implemented");
}

ui::UIImage solidImage(const gfx::Color& color, gfx::Size size) {
    return ui::UIImage(imageWithSolidColor(color, size));
}

std::optional<ui::UIImage> backArrowImage() {
    return ui::UIImage::named("nav_back_button", commonAssets());
}

gfx::Font barFont() {
    return QZFont::fontWithType(6, 16).value_or(gfx::Font::system(16));
}

bool onNotchedScreen() {
    for (const auto& scene : ui::UIApplication::shared().connectedScenes())
        if (const auto* windowScene = dynamic_cast<const ui::UIWindowScene*>(scene.get())) {
            const auto size = windowScene->screen().bounds().size;
            return DeviceModel{size.width, size.height}.isIPhoneXLike();
        }
    return false;
}

}  // namespace

const QZNavigationStyling& navigationStyling(const ui::UIViewController& vc) {
    static const QZNavigationStyling defaults;
    const auto* styling = dynamic_cast<const QZNavigationStyling*>(&vc);
    return styling ? *styling : defaults;
}

// --- serial counter

QZSerialCounterView::QZSerialCounterView() : counterView_(std::make_shared<ui::UIImageView>()) {
    isUserInteractionEnabled = false;
    setBackgroundColor(gfx::Color::clear());
    addSubview(counterView_);
    counterView_->translatesAutoresizingMaskIntoConstraints = false;
    const auto image = ui::anchors(*counterView_);
    const auto box = ui::anchors(*this);
    ui::LayoutConstraint::activate({image.width.equalToConstant(85), image.height.equalToConstant(20),
                                    image.centerX.equalTo(box.centerX),
                                    image.top.equalTo(box.top, onNotchedScreen() ? 50 : 32)});
}

void QZSerialCounterView::setNumber(unsigned number) {
    number_ = number;
    counterView_->setImage(ui::UIImage::named("serial_counter" + std::to_string(number), commonAssets()));
}

// --- a coordinator for when nothing moves

bool QZEmptyTransitionCoordinator::animateAlongsideTransition(Block animation, Block completion) {
    if (animation) animation(*this);
    if (completion) completion(*this);
    return true;
}

void QZEmptyTransitionCoordinator::notifyWhenInteractionChanges(Block handler) {
    if (handler) handler(*this);
}

bool QZEmptyTransitionCoordinator::isAnimated() const {
    notImplemented();
}
bool QZEmptyTransitionCoordinator::isInteractive() const {
    notImplemented();
}
double QZEmptyTransitionCoordinator::transitionDuration() const {
    notImplemented();
}
double QZEmptyTransitionCoordinator::percentComplete() const {
    notImplemented();
}
std::shared_ptr<ui::UIViewController> QZEmptyTransitionCoordinator::viewController(
    ui::UITransitionContextKey) const {
    notImplemented();
}
ui::UIView* QZEmptyTransitionCoordinator::container() const {
    notImplemented();
}

// --- the controller

std::shared_ptr<QZNavigationController> QZNavigationController::make(
    std::shared_ptr<ui::UIViewController> root) {
    auto nav = std::shared_ptr<QZNavigationController>(new QZNavigationController(std::move(root)));
    nav->setupNavBar();  // the bar comes with the view, which needs the controller shared
    nav->setupNavBarSignals();
    nav->delegate = std::static_pointer_cast<ui::UINavigationController::Delegate>(nav);
    if (auto* top = nav->topViewController()) nav->topViewControllerSignal_.send(top->weak_from_this());
    return nav;
}

QZNavigationController::QZNavigationController(std::shared_ptr<ui::UIViewController> root)
    : ui::UINavigationController(std::move(root)) {}

void QZNavigationController::setupNavBar() {
    navigationBar().backIndicatorImage = backArrowImage();
}

void QZNavigationController::setupNavBarSignals() {
    std::weak_ptr<QZNavigationController> weak =
        std::static_pointer_cast<QZNavigationController>(shared_from_this());
    restyling_ = platform::AnyPublisher<std::weak_ptr<ui::UIViewController>>(topViewControllerSignal_) |
                 platform::sink([weak](auto vc) {
                     auto self = weak.lock();
                     auto shown = vc.lock();
                     if (self && shown) self->restyle(navigationStyling(*shown).qz_navigationBarBackground());
                 });
}

void QZNavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    view()->setClipsToBounds(true);
}

void QZNavigationController::viewDidLayoutSubviews() {
    UINavigationController::viewDidLayoutSubviews();
    auto custom = customBackgroundView();
    if (!custom || !custom->superview()) return;
    auto& bar = navigationBar();
    std::optional<gfx::Rect> all;
    for (const auto& sub : bar.subviews()) {
        if (sub == custom) continue;
        all = all ? all->unionWith(sub->frame()) : sub->frame();
    }
    if (all) custom->setFrame(bar.convert(*all, custom->superview()));
}

void QZNavigationController::willShow(ui::UINavigationController&, ui::UIViewController& vc, bool) {
    vc.view()->setClipsToBounds(true);
    if (auto* top = topViewController()) topViewControllerSignal_.send(top->weak_from_this());
    if (auto* coordinator = transitionCoordinator()) {
        std::weak_ptr<QZNavigationController> weak =
            std::static_pointer_cast<QZNavigationController>(shared_from_this());
        coordinator->notifyWhenInteractionChanges([weak](ui::UIViewControllerTransitionCoordinator& context) {
            auto self = weak.lock();
            if (!self || !context.isCancelled()) return;
            if (auto left = context.viewController(ui::UITransitionContextKey::from))
                self->topViewControllerSignal_.send(left);
        });
    }
}

void QZNavigationController::restyle(Background value) {
    auto* top = topViewController();
    if (!top) return;
    if (value == Background::unknown) throw std::logic_error("UNKNOWN NAVIGATION BAR BACKGROUND");
    // A transition already called off has nothing left to animate along: its look is put back at
    // once, and no restore of the look it replaces may follow.
    QZEmptyTransitionCoordinator idle;
    auto* running = transitionCoordinator();
    auto& coordinator = running && !running->isCancelled() ? *running : idle;
    const auto& styling = navigationStyling(*top);
    const std::optional<gfx::Color> controls = styling.qz_navigationBarTintColor();
    const gfx::Color tint = controls.value_or(gfx::Color::black());
    const std::optional<int> style = styling.qz_navigationBarStyle();
    const gfx::Color clear = gfx::Color::clear(), white = gfx::Color::white(), black = gfx::Color::black();
    using ui::UIBarStyle;
    switch (value) {
        case Background::black:
            return setupNavBarWithColor(black, coordinator, tint, clear, UIBarStyle::black);
        case Background::white:
            return setupNavBarWithColor(white, coordinator, tint, clear, UIBarStyle::defaultStyle);
        case Background::whiteWithShadow:
            return setupNavBarWithColor(white, coordinator, tint, gfx::Color::hex(0xCCCCCC),
                                        UIBarStyle::defaultStyle);
        case Background::transparent:
            return setupTransparentNavBar(coordinator);
        case Background::clear:
            return setupNavBarWithColor(clear, coordinator, tint, clear, UIBarStyle::defaultStyle);
        case Background::clearDark:
            return setupNavBarWithColor(clear, coordinator, tint, clear, UIBarStyle::black);
        case Background::customViewLightControls:
            return setupOpaqueCustomNavBarWithView(styling.qz_customNavigationBarBackgroundView(), style == 0,
                                                   controls, coordinator);
        case Background::customViewDarkControls:
            return setupOpaqueCustomNavBarWithView(styling.qz_customNavigationBarBackgroundView(), style != 1,
                                                   controls, coordinator);
        case Background::serial:
            return setupSerialNavigationBar();
        case Background::customColor:
            return setupNavBarWithColor(styling.qz_customNavigationBarBackgroundColor().value_or(white),
                                        coordinator, tint, clear, UIBarStyle::defaultStyle);
        case Background::unknown:
            break;
    }
    // Other values leave the bar as it is.
}

void QZNavigationController::setTitleTextAttributesWithColor(gfx::Color color) {
    auto& bar = navigationBar();
    auto* top = topViewController();
    auto own = top ? navigationStyling(*top).qz_navigationBarTitleAttributes() : std::nullopt;
    if (own) {
        (*own)[ui::NSAttributedStringKey::foregroundColor] = color;
        bar.titleTextAttributes = *own;
    } else {
        bar.titleTextAttributes = {{ui::NSAttributedStringKey::foregroundColor, color},
                                   {ui::NSAttributedStringKey::font, barFont()}};
    }
    bar.setTintColor(color);
}

void QZNavigationController::setupNavBarWithColor(std::optional<gfx::Color> color,
                                                  ui::UIViewControllerTransitionCoordinator& coordinator,
                                                  gfx::Color controlsColor, gfx::Color barShadowColor,
                                                  ui::UIBarStyle barStyle) {
    auto& bar = navigationBar();
    // The look before, for an interactive pop that is called off.
    auto titleIt = bar.titleTextAttributes.find(ui::NSAttributedStringKey::foregroundColor);
    std::optional<gfx::Color> oldTitle;
    if (titleIt != bar.titleTextAttributes.end())
        if (const auto* c = std::get_if<gfx::Color>(&titleIt->second)) oldTitle = *c;
    auto oldBackground = bar.backgroundImage;
    bool oldTranslucent = bar.isTranslucent;
    auto oldStyle = bar.barStyle;
    std::weak_ptr<QZNavigationController> weak =
        std::static_pointer_cast<QZNavigationController>(shared_from_this());
    coordinator.animateAlongsideTransition(
        [weak](auto&) {
            if (auto self = weak.lock())
                if (auto custom = self->customBackgroundView()) custom->setAlpha(0);
        },
        [weak, oldTitle, oldBackground, oldTranslucent,
         oldStyle](ui::UIViewControllerTransitionCoordinator& context) {
            auto self = weak.lock();
            if (!self) return;
            if (!context.isCancelled()) return self->removeCustomBackgroundView();
            auto& bar = self->navigationBar();
            if (oldTitle) self->setTitleTextAttributesWithColor(*oldTitle);
            bar.backgroundImage = oldBackground;
            bar.isTranslucent = oldTranslucent;
            bar.barStyle = oldStyle;
            bar.updateAppearance();
        });

    const gfx::Color barColor = color.value_or(gfx::Color::clear());
    bar.backgroundImage = solidImage(barColor, {1, 1});
    bar.isTranslucent = !color || *color == gfx::Color::clear();
    bar.shadowImage = solidImage(barShadowColor, {1, 0.5});
    bar.barStyle = barStyle;
    setTitleTextAttributesWithColor(controlsColor);
    updateNavigationBar(bar, color, barShadowColor);
    bar.updateAppearance();
}

void QZNavigationController::setupSerialNavigationBar() {
    auto& bar = navigationBar();
    bar.barStyle = ui::UIBarStyle::defaultStyle;
    setTitleTextAttributesWithColor(gfx::Color::black());
    unsigned count = 0;
    const auto& stack = viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (navigationStyling(**it).qz_navigationBarBackground() != Background::serial) break;
        ++count;
    }
    auto counter = std::dynamic_pointer_cast<QZSerialCounterView>(customBackgroundView());
    if (!counter) {
        counter = std::make_shared<QZSerialCounterView>();
        placeCustomBackgroundView(counter);
    }
    counter->setNumber(count);
    bar.updateAppearance();
}

void QZNavigationController::setupOpaqueCustomNavBarWithView(
    std::shared_ptr<ui::UIView> view, bool darkControls, std::optional<gfx::Color> controlsColor,
    ui::UIViewControllerTransitionCoordinator& coordinator) {
    if (!view) return;
    auto& bar = navigationBar();
    bar.isTranslucent = true;
    bar.backgroundImage = solidImage(gfx::Color::clear(), {1, 1});
    bar.shadowImage = solidImage(gfx::Color::clear(), {1, 1});
    bar.barStyle = darkControls ? ui::UIBarStyle::defaultStyle : ui::UIBarStyle::black;
    setTitleTextAttributesWithColor(
        controlsColor.value_or(darkControls ? gfx::Color::black() : gfx::Color::white()));
    removeCustomBackgroundView();
    view->setAlpha(0);
    view->setClipsToBounds(true);
    placeCustomBackgroundView(view);
    std::weak_ptr<ui::UIView> weakView = view;
    std::weak_ptr<QZNavigationController> weak =
        std::static_pointer_cast<QZNavigationController>(shared_from_this());
    coordinator.animateAlongsideTransition(
        [weakView](auto&) {
            if (auto v = weakView.lock()) v->setAlpha(1);
        },
        [weak](ui::UIViewControllerTransitionCoordinator& context) {
            if (auto self = weak.lock(); self && context.isCancelled()) self->removeCustomBackgroundView();
        });
    bar.updateAppearance();
}

void QZNavigationController::setupOpaqueBlackNavBar(ui::UIViewControllerTransitionCoordinator& coordinator) {
    std::weak_ptr<QZNavigationController> weak =
        std::static_pointer_cast<QZNavigationController>(shared_from_this());
    coordinator.animateAlongsideTransition({}, [weak](ui::UIViewControllerTransitionCoordinator& context) {
        if (auto self = weak.lock(); self && !context.isCancelled()) self->removeCustomBackgroundView();
    });
    auto& bar = navigationBar();
    bar.isTranslucent = false;
    bar.backgroundImage = solidImage(gfx::Color::black(), {1, 1});
    bar.shadowImage = solidImage(gfx::Color::black(), {1, 1});
    bar.barStyle = ui::UIBarStyle::black;
    setTitleTextAttributesWithColor(gfx::Color::white());
    bar.updateAppearance();
}

void QZNavigationController::setupTransparentNavBar(ui::UIViewControllerTransitionCoordinator& coordinator) {
    std::weak_ptr<QZNavigationController> weak =
        std::static_pointer_cast<QZNavigationController>(shared_from_this());
    coordinator.animateAlongsideTransition(
        [weak](auto&) {
            if (auto self = weak.lock())
                if (auto custom = self->customBackgroundView()) custom->setAlpha(0);
        },
        [weak](ui::UIViewControllerTransitionCoordinator& context) {
            auto self = weak.lock();
            if (!self) return;
            auto custom = self->customBackgroundView();
            if (!context.isCancelled()) self->removeCustomBackgroundView();
            if (custom) custom->setAlpha(1);
        });
    auto& bar = navigationBar();
    bar.backgroundImage = solidImage(gfx::Color::clear(), {1, 1});
    bar.isTranslucent = true;
    bar.shadowImage = solidImage(gfx::Color::clear(), {1, 1});
    bar.barStyle = ui::UIBarStyle::black;
    setTitleTextAttributesWithColor(gfx::Color::white());
    bar.updateAppearance();
}

void QZNavigationController::updateNavigationBar(ui::UINavigationBar& bar, std::optional<gfx::Color> color,
                                                 std::optional<gfx::Color> shadowColor) {
    ui::UINavigationBarAppearance look;
    if (color && *color == gfx::Color::clear()) {
        look.configureWithTransparentBackground();
    } else {
        look.configureWithOpaqueBackground();
        look.backgroundColor = color;
        look.shadowColor = shadowColor.value_or(gfx::Color::clear());
    }
    look.titleTextAttributes = bar.titleTextAttributes;
    bar.standardAppearance = look;
    bar.scrollEdgeAppearance = look;
}

void QZNavigationController::removeCustomBackgroundView() {
    if (auto custom = customBackgroundView()) custom->removeFromSuperview();
}

void QZNavigationController::placeCustomBackgroundView(const std::shared_ptr<ui::UIView>& view) {
    customBackgroundView_ = view;
    navigationBar().addSubview(view);
    view->layer().setZPosition(-1);
    if (isViewLoaded()) this->view()->setNeedsLayout();
}

// --- back buttons and bar items

void qz_setCustomBackButton(ui::UIViewController& vc) {
    auto item = std::make_shared<ui::UIBarButtonItem>();
    item->style = ui::UIBarButtonItem::Style::plain;
    vc.navigationItem().backBarButtonItem = item;
}

void qz_setArrowBackButtonWithHandler(ui::UIViewController& vc, std::function<void()> handler) {
    auto item = qz_barButtonItem(backArrowImage(), ui::UIBarButtonItem::Style::plain,
                                 [handler = std::move(handler)](ui::UIBarButtonItem&) {
                                     if (handler) handler();
                                 });
    item->tintColor = gfx::Color::black();
    vc.navigationItem().leftBarButtonItems = {item};
}

std::shared_ptr<ui::UIBarButtonItem> qz_barButtonItem(std::optional<ui::UIImage> image,
                                                      ui::UIBarButtonItem::Style style,
                                                      std::function<void(ui::UIBarButtonItem&)> handler) {
    auto item = std::make_shared<ui::UIBarButtonItem>();
    item->image = std::move(image);
    item->style = style;
    std::weak_ptr<ui::UIBarButtonItem> weak = item;
    item->action = [weak, handler = std::move(handler)] {
        if (auto self = weak.lock(); self && handler) handler(*self);
    };
    return item;
}

}  // namespace mirevan
