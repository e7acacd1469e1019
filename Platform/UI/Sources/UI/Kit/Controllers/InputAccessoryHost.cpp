#include <UI/Kit/Controllers/InputAccessoryHost.h>

#include <UI/Kit/Layout/LayoutEngine.h>

namespace platform::ui {

namespace {

// The keyboard's curve 7 is close to an ease-out; the view animations know the four named curves.
UIViewAnimationOptions optionsFor(int) {
    return UIViewAnimationOptions::curveEaseOut | UIViewAnimationOptions::beginFromCurrentState;
}

}  // namespace

InputAccessoryHost::InputAccessoryHost(UIWindow& window, Keyboard& keyboard)
    : window_(window), keyboard_(keyboard) {
    token_ = keyboard_.addObserver([this](const KeyboardNotification& n) { keyboardWillMove(n); });
}

InputAccessoryHost::~InputAccessoryHost() {
    keyboard_.removeObserver(token_);
    if (host_) host_->removeFromSuperview();
}

void InputAccessoryHost::setActiveResponder(UIResponder* responder) {
    activeResponder_ = responder;
    reloadInputViews();
}

UIResponder* InputAccessoryHost::responder() const {
    if (auto* first = window_.firstResponder(); first && first->inputAccessoryView()) return first;
    return activeResponder_;
}

Rect InputAccessoryHost::hostFrame(double keyboardTop) const {
    Rect bounds = window_.bounds();
    double height = accessory_ ? accessory_->bounds().height() : 0;
    double bottom =
        keyboardTop < bounds.maxY() ? keyboardTop : bounds.maxY() - window_.windowSafeAreaInsets().bottom;
    // The host reaches from the accessory's top to the window's bottom, behind the keyboard.
    return {0, bottom - height, bounds.width(), bounds.maxY() - (bottom - height)};
}

void InputAccessoryHost::reloadInputViews() {
    auto* r = responder();
    auto accessory = r ? r->inputAccessoryView() : nullptr;
    if (accessory != accessory_) {
        if (accessory_) accessory_->removeFromSuperview();
        accessory_ = accessory;
    }
    if (!accessory_) {
        if (host_) host_->removeFromSuperview();
        host_.reset();
        return;
    }
    if (!host_) host_ = std::make_shared<UIView>();
    if (host_->superview() != &window_) window_.addSubview(host_);
    UIView::performWithoutAnimation([&] {
        host_->setFrame(hostFrame(keyboard_.frame().minY()));
        if (accessory_->superview() != host_.get()) host_->addSubview(accessory_);
        accessory_->setFrame({0, 0, host_->bounds().width(), accessory_->bounds().height()});
    });
}

void InputAccessoryHost::keyboardWillMove(const KeyboardNotification& n) {
    using Kind = KeyboardNotification::Kind;
    if (n.kind != Kind::willShow && n.kind != Kind::willHide && n.kind != Kind::willChangeFrame) return;
    // Constraint layouts that hang on the keyboard guide follow in the same animation.
    LayoutEngine::shared().setNeedsLayout();
    reloadInputViews();
    if (!host_) return;
    Rect target = hostFrame(n.endFrame.minY());
    auto host = host_;
    UIView::animate(n.duration, 0, optionsFor(n.curve), [host, target] {
        host->setFrame(target);
        host->layoutIfNeeded();
    });
}

}  // namespace platform::ui
