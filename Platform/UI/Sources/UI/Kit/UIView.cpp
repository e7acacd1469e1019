#include <UI/Kit/UIView.h>

#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIWindow.h>

#include <algorithm>

namespace platform::ui {

// --- responder

void UIResponder::touchesBegan(const TouchSet& touches, const UIEvent& event) {
    if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}
void UIResponder::touchesMoved(const TouchSet& touches, const UIEvent& event) {
    if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}
void UIResponder::touchesEnded(const TouchSet& touches, const UIEvent& event) {
    if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}
void UIResponder::touchesCancelled(const TouchSet& touches, const UIEvent& event) {
    if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

gfx::Point UITouch::location(const UIView* in) const {
    return in ? in->convertFrom(location_, nullptr) : location_;
}
gfx::Point UITouch::previousLocation(const UIView* in) const {
    return in ? in->convertFrom(previous_, nullptr) : previous_;
}

TouchSet UIEvent::touches(const UIView* view) const {
    TouchSet out;
    for (auto& t : allTouches)
        if (t->view() == view) out.push_back(t);
    return out;
}

// --- view

UIView::UIView(gfx::Rect frame) : UIView(CALayer::layer(), frame) {}

UIView::UIView(std::shared_ptr<CALayer> layer, gfx::Rect frame)
    : layer_(std::move(layer)), observers_(std::make_shared<std::vector<Observer>>()) {
    layer_->delegate = this;
    layer_->setFrame(frame);
    layer_->setNeedsLayout();
}

UIView::~UIView() {
    if (layoutEngine_) layoutEngine_->viewWillBeDestroyed(*this);
    layer_->delegate = nullptr;
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : gestureRecognizers_) r->view_ = nullptr;
}

void UIView::setFrame(gfx::Rect frame) {
    gfx::Rect old = bounds();
    gfx::Point oldCenter = center();
    layer_->setFrame(frame);
    boundsDidChange(old);
    notify(UIViewKey::frame);
    if (center() != oldCenter) {
        notify(UIViewKey::center);
        if (window_) updateSafeAreaInsets();  // it may overlap another part of the safe area now
    }
}

void UIView::setBounds(gfx::Rect bounds) {
    gfx::Rect old = this->bounds();
    layer_->setBounds(bounds);
    boundsDidChange(old);
}

void UIView::setCenter(gfx::Point center) {
    if (center == this->center()) return;
    layer_->setPosition(center);
    notify(UIViewKey::center);
    notify(UIViewKey::frame);
    if (window_) updateSafeAreaInsets();
}

void UIView::setTransform(const gfx::AffineTransform& t) {
    setTransform3D(CATransform3D::fromAffine(t));
}

void UIView::setTransform3D(const CATransform3D& t) {
    if (t == layer_->transform()) return;
    layer_->setTransform(t);
    notify(UIViewKey::transform);
    notify(UIViewKey::frame);
}

void UIView::boundsDidChange(gfx::Rect old) {
    gfx::Rect now = bounds();
    if (now == old) return;
    if (now.size != old.size) {
        setNeedsLayout();
        if (contentMode_ == UIViewContentMode::redraw) setNeedsDisplay();
        if (autoresizesSubviews) {
            double dw = now.width() - old.width(), dh = now.height() - old.height();
            for (auto& sub : subviews_) {
                auto mask = sub->autoresizingMask;
                if (mask == UIViewAutoresizing::none) continue;
                gfx::Rect f = sub->frame();
                // Flexible parts share the change in proportion to their size.
                auto share = [](double delta, double a, bool fa, double b, bool fb, double c, bool fc,
                                double& da, double& db) {
                    double total = (fa ? a : 0) + (fb ? b : 0) + (fc ? c : 0);
                    int flexible = int(fa) + int(fb) + int(fc);
                    if (flexible == 0) return;
                    auto part = [&](double size, bool flex) {
                        return !flex ? 0.0 : total > 0 ? delta * size / total : delta / flexible;
                    };
                    da = part(a, fa), db = part(b, fb);
                };
                double dx = 0, dwidth = 0, dy = 0, dheight = 0;
                share(dw, f.minX(), contains(mask, UIViewAutoresizing::flexibleLeftMargin), f.width(),
                      contains(mask, UIViewAutoresizing::flexibleWidth), old.width() - f.maxX(),
                      contains(mask, UIViewAutoresizing::flexibleRightMargin), dx, dwidth);
                share(dh, f.minY(), contains(mask, UIViewAutoresizing::flexibleTopMargin), f.height(),
                      contains(mask, UIViewAutoresizing::flexibleHeight), old.height() - f.maxY(),
                      contains(mask, UIViewAutoresizing::flexibleBottomMargin), dy, dheight);
                sub->setFrame({f.minX() + dx, f.minY() + dy, f.width() + dwidth, f.height() + dheight});
            }
        }
    }
    notify(UIViewKey::bounds);
}

// --- tree

void UIView::addSubview(std::shared_ptr<UIView> view) {
    insertSubview(std::move(view), subviews_.size());
}

void UIView::insertSubview(std::shared_ptr<UIView> view, std::size_t index) {
    if (!view || view.get() == this || isDescendant(*view)) return;
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        subviews_.erase(it);
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
        // The layer goes below the layer of the subview that now follows it.
        if (index + 1 < subviews_.size())
            layer_->insertSublayer(view->layer_, subviews_[index + 1]->layer_.get(), false);
        else
            layer_->addSublayer(view->layer_);
        return;
    }
    attach(std::move(view), index);
}

void UIView::insertSubview(std::shared_ptr<UIView> view, const UIView& sibling, bool above) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == &sibling; });
    if (it == subviews_.end()) return insertSubview(std::move(view), above ? subviews_.size() : 0);
    std::size_t index = std::size_t(it - subviews_.begin()) + (above ? 1 : 0);
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        if (std::size_t(own - subviews_.begin()) < index) --index;
    }
    insertSubview(std::move(view), index);
}

void UIView::attach(std::shared_ptr<UIView> view, std::size_t index) {
    UIWindow* newWindow = window();
    bool windowChanges = view->window() != newWindow;
    if (windowChanges) view->willMoveToWindow(newWindow);
    view->willMoveToSuperview(this);
    if (view->superview_) view->detach();
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
    view->superview_ = this;
    // Sublayers of this view's own (not views') stay where they are: place the layer by its neighbours.
    if (index + 1 < subviews_.size())
        layer_->insertSublayer(view->layer_, subviews_[index + 1]->layer_.get(), false);
    else if (index > 0)
        layer_->insertSublayer(view->layer_, subviews_[index - 1]->layer_.get(), true);
    else
        layer_->addSublayer(view->layer_);
    if (windowChanges) view->moveToWindow(newWindow);
    view->didMoveToSuperview();
    if (view->layoutEngine_) view->layoutEngine_->viewDidMoveToSuperview(*view);
    if (!view->tintColor_) view->propagateTint();
    view->notify(UIViewKey::superview);
    didAddSubview(*view);
    setNeedsLayout();
}

void UIView::detach() {
    UIView* parent = superview_;
    auto self = shared_from_this();
    parent->willRemoveSubview(*this);
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    parent->setNeedsLayout();
}

void UIView::removeFromSuperview() {
    if (!superview_) return;
    auto self = shared_from_this();  // the superview may hold the last reference
    bool inWindow = window() != nullptr;
    if (inWindow) willMoveToWindow(nullptr);
    willMoveToSuperview(nullptr);
    if (auto* w = window()) w->responderWillLeave(*this);
    detach();
    if (inWindow) moveToWindow(nullptr);
    didMoveToSuperview();
    if (layoutEngine_) layoutEngine_->viewDidMoveToSuperview(*this);
    if (!tintColor_) propagateTint();
    notify(UIViewKey::superview);
}

void UIView::moveToWindow(UIWindow* window) {
    if (window_ == window) return;
    bool notifyChange = window_ != nullptr || window != nullptr;
    window_ = window;
    if (notifyChange) {
        didMoveToWindow();
        if (layoutEngine_) layoutEngine_->viewDidMoveToWindow(*this);
    }
    auto subs = subviews_;
    for (auto& sub : subs) {
        sub->willMoveToWindow(window);
        sub->moveToWindow(window);
    }
    updateSafeAreaInsets();
}

void UIView::bringSubviewToFront(const UIView& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == &view; });
    if (it != subviews_.end()) insertSubview(*it, subviews_.size());
}

void UIView::sendSubviewToBack(const UIView& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == &view; });
    if (it != subviews_.end()) insertSubview(*it, 0);
}

void UIView::exchangeSubviews(std::size_t first, std::size_t second) {
    if (first >= subviews_.size() || second >= subviews_.size() || first == second) return;
    auto a = subviews_[first], b = subviews_[second];
    insertSubview(a, second);
    insertSubview(b, first);
}

bool UIView::isDescendant(const UIView& ancestor) const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v == &ancestor) return true;
    return false;
}

UIWindow* UIView::window() const {
    return window_;
}

UIView* UIView::viewWithTag(int t) {
    if (tag == t) return this;
    for (auto& sub : subviews_)
        if (auto* found = sub->viewWithTag(t)) return found;
    return nullptr;
}

// --- appearance

void UIView::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    if (hidden)
        if (auto* w = window()) w->responderWillLeave(*this);
    layer_->setHidden(hidden);
    notify(UIViewKey::hidden);
}

void UIView::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == this->alpha()) return;
    layer_->setOpacity(alpha);
    notify(UIViewKey::alpha);
}

gfx::Color UIView::tintColor() const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v->tintColor_) return *v->tintColor_;
    return gfx::Color::blue();
}

void UIView::setTintColor(std::optional<gfx::Color> color) {
    if (color == tintColor_) return;
    tintColor_ = color;
    propagateTint();
}

void UIView::propagateTint() {
    tintColorDidChange();
    for (auto& sub : subviews_)
        if (!sub->tintColor_) sub->propagateTint();
}

void UIView::setContentMode(UIViewContentMode mode) {
    contentMode_ = mode;
    static constexpr ContentsGravity gravity[] = {
        ContentsGravity::resize,     ContentsGravity::resizeAspect, ContentsGravity::resizeAspectFill,
        ContentsGravity::resize,     ContentsGravity::center,       ContentsGravity::top,
        ContentsGravity::bottom,     ContentsGravity::left,         ContentsGravity::right,
        ContentsGravity::topLeft,    ContentsGravity::topRight,     ContentsGravity::bottomLeft,
        ContentsGravity::bottomRight};
    layer_->setContentsGravity(gravity[int(mode)]);
}

UIUserInterfaceLayoutDirection& UIView::defaultLayoutDirection() {
    static UIUserInterfaceLayoutDirection direction = UIUserInterfaceLayoutDirection::leftToRight;
    return direction;
}

UIUserInterfaceLayoutDirection UIView::effectiveUserInterfaceLayoutDirection() const {
    for (const UIView* v = this; v; v = v->superview_) {
        if (v->semanticContentAttribute == UISemanticContentAttribute::forceLeftToRight)
            return UIUserInterfaceLayoutDirection::leftToRight;
        if (v->semanticContentAttribute == UISemanticContentAttribute::forceRightToLeft)
            return UIUserInterfaceLayoutDirection::rightToLeft;
        // Media controls and spatial content keep their direction: left to right.
        if (v->semanticContentAttribute == UISemanticContentAttribute::playback ||
            v->semanticContentAttribute == UISemanticContentAttribute::spatial)
            return UIUserInterfaceLayoutDirection::leftToRight;
    }
    return defaultLayoutDirection();
}

// --- layout

void UIView::layoutSubviews() {
    if (layoutEngine_) layoutEngine_->layoutSubviews(*this);
}

gfx::Size UIView::sizeThatFits(gfx::Size) const {
    return bounds().size;
}

void UIView::sizeToFit() {
    gfx::Size fitted = sizeThatFits(bounds().size);
    gfx::Rect f = frame();
    setFrame({f.origin, fitted});
}

void UIView::invalidateIntrinsicContentSize() {
    if (layoutEngine_) layoutEngine_->intrinsicContentSizeDidChange(*this);
    if (superview_) superview_->setNeedsLayout();
}

gfx::EdgeInsets UIView::safeAreaInsets() const {
    UIWindow* w = window();
    if (!w) return {};
    gfx::EdgeInsets inherited;
    if (!superview_) {
        if (w == this) inherited = w->windowSafeAreaInsets();
    } else {
        gfx::Rect b = bounds();
        gfx::Rect safe = convertFrom(superview_->safeAreaFrameForSubviews(), superview_);
        auto overlap = [](double v, double limit) { return std::clamp(v, 0.0, std::max(0.0, limit)); };
        inherited = {overlap(safe.minY() - b.minY(), b.height()), overlap(safe.minX() - b.minX(), b.width()),
                     overlap(b.maxY() - safe.maxY(), b.height()), overlap(b.maxX() - safe.maxX(), b.width())};
    }
    return layoutEngine_ ? layoutEngine_->safeAreaInsets(*this, inherited) : inherited;
}

bool UIView::announceSafeAreaChange() {
    gfx::EdgeInsets now = safeAreaInsets();
    if (now == announcedSafeArea_) return false;
    announcedSafeArea_ = now;
    safeAreaInsetsDidChange();
    if (layoutEngine_) layoutEngine_->safeAreaInsetsDidChange(*this);
    return true;
}

gfx::EdgeInsets UIView::effectiveLayoutMargins() const {
    return insetsLayoutMarginsFromSafeArea ? layoutMargins + safeAreaInsets() : layoutMargins;
}

// --- coordinates

gfx::Point UIView::convert(gfx::Point p, const UIView* to) const {
    const UIView* target = to ? to : window();
    if (!target) return layer_->convert(p, nullptr);
    return layer_->convert(p, target->layer_.get());
}

gfx::Point UIView::convertFrom(gfx::Point p, const UIView* from) const {
    if (from) return from->convert(p, this);
    const UIView* w = window();
    return w ? w->convert(p, this) : p;
}

gfx::Rect UIView::convertFrom(gfx::Rect r, const UIView* from) const {
    if (from) return from->convert(r, this);
    const UIView* w = window();
    return w ? w->convert(r, this) : r;
}

gfx::Rect UIView::convert(gfx::Rect r, const UIView* to) const {
    const UIView* target = to ? to : window();
    return layer_->convert(r, target ? target->layer_.get() : nullptr);
}

// --- hit testing and touches

UIView* UIView::hitTest(gfx::Point p, const UIEvent* event) {
    if (!isUserInteractionEnabled || isHidden() || alpha() <= 0.01 || isAnimatingWithoutInteraction())
        return nullptr;
    if (!pointInside(p, event)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        UIView* sub = it->get();
        gfx::Point local = sub->layer_->transformToSuperlayer().inverted().apply(p);
        if (UIView* hit = sub->hitTest(local, event)) return hit;
    }
    return this;
}

bool UIView::pointInside(gfx::Point p, const UIEvent*) const {
    return bounds().contains(p);
}

UIResponder* UIView::nextResponder() const {
    if (viewController_) return viewController_;
    return superview_;
}

bool UIView::becomeFirstResponder() {
    UIWindow* w = window();
    if (!w || !canBecomeFirstResponder()) return false;
    return w->makeFirstResponder(this);
}

bool UIView::resignFirstResponder() {
    UIWindow* w = window();
    if (!w || w->firstResponder_ != this) return true;
    if (!canResignFirstResponder()) return false;
    w->firstResponder_ = nullptr;
    return true;
}

bool UIView::isFirstResponder() const {
    UIWindow* w = window();
    return w && w->firstResponder_ == this;
}

// --- gesture recognizers

void UIView::addGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer) {
    if (!recognizer) return;
    if (recognizer->view_ && recognizer->view_ != this)
        recognizer->view_->removeGestureRecognizer(*recognizer);
    if (recognizer->view_ == this) return;
    recognizer->view_ = this;
    gestureRecognizers_.push_back(std::move(recognizer));
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer& recognizer) {
    auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                           [&](auto& r) { return r.get() == &recognizer; });
    if (it == gestureRecognizers_.end()) return;
    (*it)->view_ = nullptr;
    gestureRecognizers_.erase(it);
}

// --- observation

Observation UIView::observe(UIViewKey key, std::function<void(UIView&)> observer) {
    std::uint64_t id = ++nextObserverId_;
    observers_->push_back({id, key, std::move(observer)});
    std::weak_ptr<std::vector<Observer>> weak = observers_;
    return Observation(weak, [weak, id] {
        if (auto list = weak.lock()) std::erase_if(*list, [id](auto& o) { return o.id == id; });
    });
}

void UIView::notify(UIViewKey key) {
    if (observers_->empty()) return;
    auto keep = observers_;
    auto list = *observers_;  // observers may add or remove observers
    for (auto& o : list)
        if (o.key == key) o.callback(*this);
}

// --- layer delegate

void UIView::layoutSublayers(CALayer&) {
    announceSafeAreaChange();  // this pass lays it out for the new safe area
    layoutSubviews();
    // Subviews placed anew may overlap another part of the safe area: they lay out again if so.
    auto subs = subviews_;
    for (auto& sub : subs) sub->updateSafeAreaInsets();
}

void UIView::draw(CALayer&, gfx::Painter& painter) {
    draw(painter, bounds());
}

}  // namespace platform::ui
