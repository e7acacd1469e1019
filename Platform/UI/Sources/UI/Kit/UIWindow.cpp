#include <UI/Kit/UIWindow.h>

#include <UI/Kit/GestureArena.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIWindowScene.h>

#include <Core/NotificationCenter.h>

#include <algorithm>
#include <map>

namespace platform::ui {

namespace {
UIWindow*& currentKeyWindow() {
    static UIWindow* window = nullptr;
    return window;
}
std::vector<UIWindow*>& liveWindows() {
    // Never destroyed: objects that outlive static destruction still leave it.
    static auto* windows = new std::vector<UIWindow*>();
    return *windows;
}
// For each surface, the window that took each pointer's press.
std::map<std::pair<const Window*, int>, UIWindow*>& pointerOwners() {
    static auto* owners = new std::map<std::pair<const Window*, int>, UIWindow*>();
    return *owners;
}
constexpr double kMultipleTapInterval = 0.35;
constexpr double kMultipleTapDistance = 10;
}  // namespace

UIWindow::UIWindow(Window& surface)
    : UIView(gfx::Rect{{0, 0}, surface.size()}),
      surface_(surface),
      surfaceLifetime_(surface.lifetime()),
      gestures_(std::make_unique<GestureArena>()) {
    surface_.root()->addChild(layer().node());
    window_ = this;
    liveWindows().push_back(this);
    // Removed in the destructor, unless the surface has gone first.
    geometryObserver_ = surface_.addGeometryObserver([this] { surfaceGeometryDidChange(); });
}

UIWindow::~UIWindow() {
    if (isOnSurface()) surface_.removeGeometryObserver(geometryObserver_);
    std::erase(liveWindows(), this);
    std::erase_if(pointerOwners(), [this](const auto& entry) { return entry.second == this; });
    if (currentKeyWindow() == this) currentKeyWindow() = nullptr;
    layer().node()->removeFromParent();
    window_ = nullptr;
}

void UIWindow::surfaceGeometryDidChange() {
    if (bounds().size != surface_.size()) setFrame({{0, 0}, surface_.size()});
    // Announced now; the layout pass it schedules carries the change down to every view and controller.
    updateSafeAreaInsets();
}

UIWindow* UIWindow::keyWindow() {
    return currentKeyWindow();
}

const std::vector<UIWindow*>& UIWindow::allWindows() {
    return liveWindows();
}

UIWindowScene* UIWindow::windowScene() const {
    return isOnSurface() ? UIWindowScene::owning(surface_) : nullptr;
}

void UIWindow::setWindowLevel(UIWindowLevel level) {
    windowLevel_ = level;
    layer().setZPosition(level);
}

void UIWindow::makeKeyWindow() {
    UIWindow* previous = currentKeyWindow();
    if (previous == this) return;
    if (previous) {
        previous->resignKeyWindow();
        NotificationCenter::defaultCenter().post(UIWindowDidResignKeyNotification, previous);
    }
    currentKeyWindow() = this;
    becomeKeyWindow();
    NotificationCenter::defaultCenter().post(UIWindowDidBecomeKeyNotification, this);
}

void UIWindow::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

std::vector<UIWindow*> UIWindow::windowsFrontToBack(const Window& surface) {
    std::vector<UIWindow*> out;
    for (UIWindow* window : liveWindows())
        if (window->isOn(surface) && !window->isHidden()) out.push_back(window);
    // Made later is above within a level: reverse first, then a stable sort keeps that order.
    std::reverse(out.begin(), out.end());
    std::stable_sort(out.begin(), out.end(),
                     [](UIWindow* a, UIWindow* b) { return a->windowLevel() > b->windowLevel(); });
    return out;
}

void UIWindow::sendPointer(const Window& surface, const PointerEvent& event) {
    auto key = std::make_pair(&surface, event.pointer);
    auto& owners = pointerOwners();
    if (event.kind == PointerEvent::Kind::down) {
        for (UIWindow* window : windowsFrontToBack(surface)) {
            window->layoutAndDisplay();
            if (!window->isUserInteractionEnabled) continue;
            UIEvent probe;
            probe.timestamp = event.time;
            if (!window->hitTest(event.location, &probe)) continue;
            owners[key] = window;
            window->sendPointer(event);
            return;
        }
        return;
    }
    auto it = owners.find(key);
    if (it == owners.end()) return;
    UIWindow* window = it->second;
    if (event.kind == PointerEvent::Kind::up || event.kind == PointerEvent::Kind::cancel) owners.erase(it);
    window->sendPointer(event);
}

void UIWindow::sendMotion(UIEventSubtype motion) {
    UIWindow* window = currentKeyWindow();
    if (!window) return;
    UIResponder* responder = window->firstResponder();
    if (!responder) responder = window;
    responder->motionBegan(motion, nullptr);
    responder->motionEnded(motion, nullptr);
}

void UIWindow::setRootView(std::shared_ptr<UIView> view) {
    if (rootView_ == view) return;
    if (rootView_) rootView_->removeFromSuperview();
    rootView_ = std::move(view);
    if (!rootView_) return;
    rootView_->setFrame(bounds());
    rootView_->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    insertSubview(rootView_, 0);
}

bool UIWindow::makeFirstResponder(UIResponder* responder) {
    if (firstResponder_ == responder) return true;
    if (firstResponder_ && !firstResponder_->canResignFirstResponder()) return false;
    UIResponder* previous = firstResponder_;
    firstResponder_ = nullptr;
    // The previous responder is told through its own resign, which finds it is no longer first.
    if (previous) previous->resignFirstResponder();
    firstResponder_ = responder;
    return true;
}

void UIWindow::responderWillLeave(UIView& view) {
    // A first responder that leaves the window (or hides) gives up being first.
    if (auto* first = dynamic_cast<UIView*>(firstResponder_); first && first->isDescendant(view)) {
        firstResponder_ = nullptr;
        first->resignFirstResponder();
    }
}

Keyboard& UIWindow::keyboard() {
    if (!keyboard_) keyboard_ = std::make_unique<Keyboard>(surface_);
    return *keyboard_;
}

void UIWindow::layoutAndDisplay() {
    layer().layoutIfNeeded();
    layer().displayIfNeeded();
}

void UIWindow::sendPointer(const PointerEvent& e) {
    layoutAndDisplay();
    UIEvent event;
    event.timestamp = e.time;
    std::shared_ptr<UITouch> touch;
    if (e.kind == PointerEvent::Kind::down) {
        if (touches_.count(e.pointer)) return;
        // An exclusive-touch view takes no touch while others are down, and holds off others while it has
        // one.
        for (auto& [id, other] : touches_)
            if (auto* v = other->view(); v && v->isExclusiveTouch) return;
        UIView* hit = hitTest(e.location, &event);
        if (!hit) return;
        if (hit->isExclusiveTouch && !touches_.empty()) return;
        touch = std::make_shared<UITouch>();
        touch->identifier = e.pointer;
        touch->view_ = hit->weak_from_this();
        touch->window_ = this;
        touch->location_ = touch->previous_ = e.location;
        touch->timestamp = e.time;
        touch->phase = UITouch::Phase::began;
        bool again = e.time - lastTap_.time <= kMultipleTapInterval &&
                     e.location.distance(lastTap_.location) <= kMultipleTapDistance;
        touch->tapCount = again ? lastTap_.count + 1 : 1;
        // A view that does not take several touches gets only its first.
        if (!hit->isMultipleTouchEnabled)
            for (auto& [id, other] : touches_)
                if (other->view() == hit) touch->withheld_ = true;
        touches_[e.pointer] = touch;
        gestures_->touchBegan(*touch, hit);
    } else {
        auto it = touches_.find(e.pointer);
        if (it == touches_.end()) return;
        touch = it->second;
        touch->previous_ = touch->location_;
        touch->location_ = e.location;
        touch->timestamp = e.time;
        touch->phase = e.kind == PointerEvent::Kind::move ? UITouch::Phase::moved
                       : e.kind == PointerEvent::Kind::up ? UITouch::Phase::ended
                                                          : UITouch::Phase::cancelled;
        if (touch->phase == UITouch::Phase::ended) lastTap_ = {e.location, e.time, touch->tapCount};
    }
    for (auto& [id, t] : touches_) event.allTouches.push_back(t);
    // Recognizers see the touch first; one that recognises may take it from the view.
    gestures_->deliver(touch, event);
    auto view = touch->view_.lock();
    if (view) {
        if (!touch->withheld_ && !touch->cancelledForView_) {
            touch->deliveredToView_ = true;
            TouchSet set{touch};
            switch (touch->phase) {
                case UITouch::Phase::began:
                    view->touchesBegan(set, event);
                    break;
                case UITouch::Phase::moved:
                case UITouch::Phase::stationary:
                    view->touchesMoved(set, event);
                    break;
                case UITouch::Phase::ended:
                    view->touchesEnded(set, event);
                    break;
                case UITouch::Phase::cancelled:
                    view->touchesCancelled(set, event);
                    break;
            }
        }
    }
    if (touch->phase == UITouch::Phase::ended || touch->phase == UITouch::Phase::cancelled) {
        touches_.erase(touch->identifier);
        gestures_->touchEnded(*touch);
    }
}

bool UIWindow::hasRecognizedGesture() const {
    return gestures_->hasRecognized();
}

void UIWindow::cancelForView(UITouch& touch) {
    if (touch.cancelledForView_) return;
    touch.cancelledForView_ = true;
    if (!touch.deliveredToView_ || touch.phase == UITouch::Phase::cancelled) return;
    auto view = touch.view_.lock();
    if (!view) return;
    UIEvent event;
    event.timestamp = touch.timestamp;
    for (auto& [id, t] : touches_) event.allTouches.push_back(t);
    auto self = std::find_if(event.allTouches.begin(), event.allTouches.end(),
                             [&](auto& t) { return t.get() == &touch; });
    if (self == event.allTouches.end()) return;
    auto cancelled = *self;
    auto phase = cancelled->phase;
    cancelled->phase = UITouch::Phase::cancelled;
    view->touchesCancelled({cancelled}, event);
    cancelled->phase = phase;
}

}  // namespace platform::ui
