#include <UI/Kit/CALayer.h>

#include <UI/DisplayLink.h>
#include <UI/Kit/AnimationTimeline.h>
#include <UI/Kit/CAAnimation.h>

#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

namespace {

// Runs the layout and display passes of every layer tree that asked for one, once per turn of the
// main run loop, before anything is drawn.
class DisplayCycle {
public:
    static DisplayCycle& shared() {
        static DisplayCycle cycle;
        return cycle;
    }
    void schedule(CALayer& layer) {
        pending_.push_back(layer.weak_from_this());
        if (posted_) return;
        posted_ = true;
        RunLoop::main()->post([this] { run(); });
    }

private:
    void run() {
        posted_ = false;
        auto pending = std::move(pending_);
        pending_.clear();
        std::vector<std::shared_ptr<CALayer>> roots;
        for (auto& weak : pending) {
            auto layer = weak.lock();
            if (!layer) continue;
            CALayer* root = layer.get();
            while (root->superlayer()) root = root->superlayer();
            auto shared = root->shared_from_this();
            if (std::find(roots.begin(), roots.end(), shared) == roots.end())
                roots.push_back(std::move(shared));
        }
        for (auto& root : roots) root->layoutIfNeeded();
        for (auto& root : roots) root->displayIfNeeded();
    }
    std::vector<std::weak_ptr<CALayer>> pending_;
    bool posted_ = false;
};

}  // namespace

// Samples the animations of every animating layer once a frame of the display link.
class LayerAnimationDriver {
public:
    static LayerAnimationDriver& shared() {
        static LayerAnimationDriver driver;
        return driver;
    }
    void add(CALayer& layer) {
        auto weak = layer.weak_from_this();
        bool known = std::any_of(layers_.begin(), layers_.end(),
                                 [&](auto& w) { return !w.owner_before(weak) && !weak.owner_before(w); });
        if (!known) layers_.push_back(weak);
        // A new clock (a new test) needs a new link on it.
        if (!link_ || clock_ != Clock::shared()) {
            clock_ = Clock::shared();
            link_ = std::make_unique<DisplayLink>([this](DisplayLink&) { tick(); });
        }
        link_->setPaused(false);
    }

private:
    void tick() {
        double now = clock_->uptime();
        auto layers = layers_;
        std::vector<std::weak_ptr<CALayer>> still;
        for (auto& weak : layers) {
            auto layer = weak.lock();
            if (!layer) continue;
            layer->applyAnimations(now);
            if (layer->needsFrames()) still.push_back(weak);
        }
        // Layers added during the tick stay as well.
        for (auto& weak : layers_)
            if (std::none_of(layers.begin(), layers.end(),
                             [&](auto& w) { return !w.owner_before(weak) && !weak.owner_before(w); }))
                still.push_back(weak);
        layers_ = std::move(still);
        if (layers_.empty() && link_) link_->setPaused(true);
    }
    std::vector<std::weak_ptr<CALayer>> layers_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<DisplayLink> link_;
};

CALayer::CALayer() {
    node_.value = Node::make();
}

CALayer::CALayer(const CALayer& other) = default;

CALayer::~CALayer() {
    for (auto& sub : sublayers_.value) sub->superlayer_.value = nullptr;
    for (auto& running : animations_.value)
        if (running.animation->onStop) running.animation->onStop(false);
}

// --- geometry

void CALayer::setBounds(gfx::Rect bounds) {
    if (bounds == bounds_) return;
    bool originMoved = bounds.origin != bounds_.origin;
    bool resized = bounds.size != bounds_.size;
    willChange("bounds");
    bounds_ = bounds;
    if (resized) setNeedsLayout();
    didChange();
    if (originMoved) placeSublayerNodes();
}

void CALayer::setPosition(gfx::Point position) {
    if (position == position_) return;
    willChange("position");
    position_ = position;
    didChange();
}

void CALayer::setAnchorPoint(gfx::Point anchor) {
    if (anchor == anchorPoint_) return;
    willChange("anchorPoint");
    anchorPoint_ = anchor;
    didChange();
}

void CALayer::setZPosition(double z) {
    if (z == zPosition_) return;
    willChange("zPosition");
    zPosition_ = z;
    didChange();
}

void CALayer::setTransform(const CATransform3D& t) {
    if (t == transform_) return;
    willChange("transform");
    transform_ = t;
    didChange();
}

gfx::Rect CALayer::frame() const {
    return transformToSuperlayer().apply(bounds_);
}

void CALayer::setFrame(gfx::Rect frame) {
    // With a transform the frame's size is that of the transformed bounds; the bounds keep their size
    // unless the transform is the identity (the model of layers).
    if (transform_.isIdentity()) setBounds({bounds_.origin, frame.size});
    setPosition(
        {frame.minX() + anchorPoint_.x * frame.width(), frame.minY() + anchorPoint_.y * frame.height()});
}

// --- appearance

void CALayer::setOpacity(decltype(opacity_) value) {
    changeProperty(opacity_, std::move(value), "opacity");
}

void CALayer::setHidden(decltype(hidden_) value) {
    changeProperty(hidden_, std::move(value), "hidden");
}

void CALayer::setBackgroundColor(decltype(backgroundColor_) value) {
    changeProperty(backgroundColor_, std::move(value), "backgroundColor");
}

void CALayer::setCornerRadius(decltype(cornerRadius_) value) {
    changeProperty(cornerRadius_, std::move(value), "cornerRadius");
}

void CALayer::setMaskedCorners(decltype(maskedCorners_) value) {
    changeProperty(maskedCorners_, std::move(value), "maskedCorners");
}

void CALayer::setCornerCurve(decltype(cornerCurve_) value) {
    changeProperty(cornerCurve_, std::move(value), "cornerCurve");
}

void CALayer::setMasksToBounds(decltype(masksToBounds_) value) {
    changeProperty(masksToBounds_, std::move(value), "masksToBounds");
}

void CALayer::setBorderWidth(decltype(borderWidth_) value) {
    changeProperty(borderWidth_, std::move(value), "borderWidth");
}

void CALayer::setBorderColor(decltype(borderColor_) value) {
    changeProperty(borderColor_, std::move(value), "borderColor");
}

void CALayer::setShadowColor(decltype(shadowColor_) value) {
    changeProperty(shadowColor_, std::move(value), "shadowColor");
}

void CALayer::setShadowOpacity(decltype(shadowOpacity_) value) {
    changeProperty(shadowOpacity_, std::move(value), "shadowOpacity");
}

void CALayer::setShadowRadius(decltype(shadowRadius_) value) {
    changeProperty(shadowRadius_, std::move(value), "shadowRadius");
}

void CALayer::setBackdropBlurRadius(double radius) {
    changeProperty(backdropBlurRadius_, std::max(0.0, radius), "backdropBlur.radius");
}

void CALayer::setBackdropTint(gfx::Color tint) {
    changeProperty(backdropTint_, tint, "backdropBlur.tint");
}

void CALayer::setShadowOffset(decltype(shadowOffset_) value) {
    changeProperty(shadowOffset_, std::move(value), "shadowOffset");
}

void CALayer::setContentsGravity(decltype(contentsGravity_) value) {
    changeProperty(contentsGravity_, std::move(value), "contentsGravity");
}

void CALayer::setShadowPath(std::optional<gfx::Path> path) {
    if (path == shadowPath_) return;
    willChange("shadowPath");
    shadowPath_ = std::move(path);
    didChange();
}

void CALayer::setContents(std::optional<gfx::Image> image) {
    willChange("contents");
    contents_ = std::move(image);
    didChange();
}

void CALayer::setMask(std::shared_ptr<CALayer> mask) {
    if (mask == mask_.value) return;
    if (mask) mask->removeFromSuperlayer();
    mask_.value = std::move(mask);
    if (mask_.value) mask_.value->updateNode();
    didChange();
}

// --- tree

void CALayer::addSublayer(std::shared_ptr<CALayer> layer) {
    insertSublayer(std::move(layer), sublayers_.value.size());
}

void CALayer::insertSublayer(std::shared_ptr<CALayer> layer, std::size_t index) {
    if (!layer || layer.get() == this || isDescendant(*layer)) return;
    if (layer->superlayer_.value == this) {
        // Moving within this layer: the index counts the others.
        auto& subs = sublayers_.value;
        auto it = std::find(subs.begin(), subs.end(), layer);
        subs.erase(it);
        layer->node_.value->removeFromParent();
    } else {
        layer->removeFromSuperlayer();
    }
    auto& subs = sublayers_.value;
    index = std::min(index, subs.size());
    subs.insert(subs.begin() + std::ptrdiff_t(index), layer);
    layer->superlayer_.value = this;
    node_.value->insertChild(layer->node_.value, index);
    layer->updateNode();
}

void CALayer::insertSublayer(std::shared_ptr<CALayer> layer, const CALayer* sibling, bool above) {
    auto& subs = sublayers_.value;
    auto it = std::find_if(subs.begin(), subs.end(), [&](auto& s) { return s.get() == sibling; });
    if (it == subs.end()) return insertSublayer(std::move(layer), above ? subs.size() : 0);
    std::size_t index = std::size_t(it - subs.begin()) + (above ? 1 : 0);
    // Taking the layer out first may shift the sibling.
    if (layer && layer->superlayer_.value == this) {
        auto own = std::find(subs.begin(), subs.end(), layer);
        if (own != subs.end() && std::size_t(own - subs.begin()) < index) --index;
    }
    insertSublayer(std::move(layer), index);
}

void CALayer::removeFromSuperlayer() {
    CALayer* parent = superlayer_.value;
    if (!parent) return;
    auto self = shared_from_this();  // the superlayer may hold the last reference
    auto& subs = parent->sublayers_.value;
    subs.erase(std::remove(subs.begin(), subs.end(), self), subs.end());
    superlayer_.value = nullptr;
    node_.value->removeFromParent();
    updateNode();
}

bool CALayer::isDescendant(const CALayer& ancestor) const {
    for (const CALayer* l = this; l; l = l->superlayer_.value)
        if (l == &ancestor) return true;
    return false;
}

// --- layout and display

void CALayer::setNeedsLayout() {
    if (needsLayout_.value) return;
    needsLayout_.value = true;
    DisplayCycle::shared().schedule(*this);
}

void CALayer::layoutIfNeeded() {
    // Ancestors that wait for layout go first: they may move this layer.
    CALayer* top = this;
    for (CALayer* l = superlayer_.value; l; l = l->superlayer_.value)
        if (l->needsLayout_.value) top = l;
    auto keep = top->shared_from_this();
    // A layer's pass may ask an ancestor already laid out for another pass (constraints that
    // resized it): the tree is walked again. A few rounds settle any real layout; a layout that
    // keeps asking is left for the next display cycle rather than looping here.
    constexpr int kRounds = 4;
    std::vector<std::shared_ptr<CALayer>> visited;
    for (int round = 0; round < kRounds; ++round) {
        visited.clear();
        std::vector<std::shared_ptr<CALayer>> stack{keep};
        while (!stack.empty()) {
            auto layer = std::move(stack.back());
            stack.pop_back();
            if (layer->needsLayout_.value) {
                layer->needsLayout_.value = false;
                layer->layoutSublayers();
            }
            auto subs = layer->sublayers_.value;
            for (auto it = subs.rbegin(); it != subs.rend(); ++it) stack.push_back(*it);
            visited.push_back(std::move(layer));
        }
        if (std::none_of(visited.begin(), visited.end(), [](auto& l) { return l->needsLayout_.value; }))
            return;
    }
}

void CALayer::layoutSublayers() {
    if (delegate) delegate->layoutSublayers(*this);
}

void CALayer::setNeedsDisplay() {
    if (needsDisplay_.value) return;
    needsDisplay_.value = true;
    DisplayCycle::shared().schedule(*this);
}

void CALayer::displayIfNeeded() {
    if (needsDisplay_.value) {
        needsDisplay_.value = false;
        int w = int(std::ceil(bounds_.width() * contentsScale_)),
            h = int(std::ceil(bounds_.height() * contentsScale_));
        if (w > 0 && h > 0 && w <= 16384 && h <= 16384) {
            gfx::Image image(w, h, contentsScale_);
            {
                gfx::Painter painter(image);
                painter.translate(-bounds_.minX(), -bounds_.minY());
                draw(painter);
            }
            contents_ = std::move(image);
        } else {
            contents_.reset();
        }
        updateNode();
    }
    auto subs = sublayers_.value;
    for (auto& sub : subs) sub->displayIfNeeded();
}

void CALayer::draw(gfx::Painter& painter) {
    if (delegate) delegate->draw(*this, painter);
}

// --- coordinates

gfx::AffineTransform CALayer::transformToSuperlayer() const {
    double ax = bounds_.minX() + anchorPoint_.x * bounds_.width(),
           ay = bounds_.minY() + anchorPoint_.y * bounds_.height();
    return gfx::AffineTransform::translation(-ax, -ay)
        .concatenating(transform_.affine())
        .concatenating(gfx::AffineTransform::translation(position_.x, position_.y));
}

gfx::Point CALayer::convert(gfx::Point p, const CALayer* to) const {
    gfx::AffineTransform up;  // this → root
    for (const CALayer* l = this; l->superlayer_.value; l = l->superlayer_.value)
        up = up.concatenating(l->transformToSuperlayer());
    gfx::Point inRoot = up.apply(p);
    if (!to) return inRoot;
    gfx::AffineTransform down;  // to → root
    for (const CALayer* l = to; l->superlayer_.value; l = l->superlayer_.value)
        down = down.concatenating(l->transformToSuperlayer());
    return down.inverted().apply(inRoot);
}

gfx::Rect CALayer::convert(gfx::Rect r, const CALayer* to) const {
    gfx::Point a = convert(r.origin, to), b = convert({r.maxX(), r.minY()}, to),
               c = convert({r.minX(), r.maxY()}, to), d = convert({r.maxX(), r.maxY()}, to);
    double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- key-value access

namespace {

struct Decomposed {
    double tx = 0, ty = 0, sx = 1, sy = 1, angle = 0;
};

Decomposed decompose(const CATransform3D& t) {
    Decomposed d;
    d.tx = t.m41, d.ty = t.m42;
    d.sx = std::hypot(t.m11, t.m12);
    d.angle = std::atan2(t.m12, t.m11);
    // The y scale keeps the sign of a reflection.
    double det = t.m11 * t.m22 - t.m12 * t.m21;
    d.sy = d.sx == 0 ? std::hypot(t.m21, t.m22) : det / d.sx;
    return d;
}

CATransform3D compose(const Decomposed& d, const CATransform3D& model) {
    CATransform3D t = CATransform3D::scale(d.sx, d.sy)
                          .concatenating(CATransform3D::rotation(d.angle))
                          .concatenating(CATransform3D::translation(d.tx, d.ty));
    // Keep what the plane part does not hold (depth and perspective).
    t.m13 = model.m13, t.m23 = model.m23, t.m31 = model.m31, t.m32 = model.m32, t.m33 = model.m33,
    t.m34 = model.m34;
    t.m43 = model.m43;
    return t;
}

template <class T>
const T* as(const LayerValue& v) {
    return std::get_if<T>(&v);
}

}  // namespace

std::optional<LayerValue> CALayer::value(std::string_view key) const {
    if (key == "bounds") return bounds_;
    if (key == "bounds.size") return bounds_.size;
    if (key == "bounds.origin") return bounds_.origin;
    if (key == "bounds.size.width") return bounds_.width();
    if (key == "bounds.size.height") return bounds_.height();
    if (key == "position") return position_;
    if (key == "position.x") return position_.x;
    if (key == "position.y") return position_.y;
    if (key == "anchorPoint") return anchorPoint_;
    if (key == "zPosition") return zPosition_;
    if (key == "transform") return transform_;
    if (key.starts_with("transform.")) {
        auto d = decompose(transform_);
        if (key == "transform.rotation.z" || key == "transform.rotation") return d.angle;
        if (key == "transform.scale") return (d.sx + d.sy) / 2;
        if (key == "transform.scale.x") return d.sx;
        if (key == "transform.scale.y") return d.sy;
        if (key == "transform.translation.x") return d.tx;
        if (key == "transform.translation.y") return d.ty;
        if (key == "transform.translation") return gfx::Size{d.tx, d.ty};
        return std::nullopt;
    }
    if (key == "opacity") return opacity_;
    if (key == "hidden") return hidden_ ? 1.0 : 0.0;
    if (key == "backgroundColor") return backgroundColor_.value_or(gfx::Color::clear());
    if (key == "cornerRadius") return cornerRadius_;
    if (key == "borderWidth") return borderWidth_;
    if (key == "borderColor") return borderColor_;
    if (key == "shadowColor") return shadowColor_;
    if (key == "shadowOpacity") return shadowOpacity_;
    if (key == "shadowRadius") return shadowRadius_;
    if (key == "backdropBlur.radius") return backdropBlurRadius_;
    if (key == "backdropBlur.tint") return backdropTint_;
    if (key == "shadowOffset") return shadowOffset_;
    return std::nullopt;
}

bool CALayer::setValue(std::string_view key, const LayerValue& v) {
    // Written straight into the values: used on presentation copies and by animations.
    if (auto* r = as<gfx::Rect>(v); r && key == "bounds") return bounds_ = *r, true;
    if (auto* s = as<gfx::Size>(v)) {
        if (key == "bounds.size") return bounds_.size = *s, true;
        if (key == "shadowOffset") return shadowOffset_ = *s, true;
        if (key == "transform.translation") {
            auto d = decompose(transform_);
            d.tx = s->width, d.ty = s->height;
            return transform_ = compose(d, transform_), true;
        }
    }
    if (auto* p = as<gfx::Point>(v)) {
        if (key == "position") return position_ = *p, true;
        if (key == "bounds.origin") return bounds_.origin = *p, true;
        if (key == "anchorPoint") return anchorPoint_ = *p, true;
    }
    if (auto* t = as<CATransform3D>(v); t && key == "transform") return transform_ = *t, true;
    if (auto* c = as<gfx::Color>(v)) {
        if (key == "backgroundColor") return backgroundColor_ = *c, true;
        if (key == "borderColor") return borderColor_ = *c, true;
        if (key == "shadowColor") return shadowColor_ = *c, true;
        if (key == "backdropBlur.tint") return backdropTint_ = *c, true;
    }
    const double* x = as<double>(v);
    if (!x) return false;
    if (key == "bounds.size.width") return bounds_.size.width = *x, true;
    if (key == "bounds.size.height") return bounds_.size.height = *x, true;
    if (key == "position.x") return position_.x = *x, true;
    if (key == "position.y") return position_.y = *x, true;
    if (key == "zPosition") return zPosition_ = *x, true;
    if (key.starts_with("transform.")) {
        auto d = decompose(transform_);
        if (key == "transform.rotation.z" || key == "transform.rotation")
            d.angle = *x;
        else if (key == "transform.scale")
            d.sx = d.sy = *x;
        else if (key == "transform.scale.x")
            d.sx = *x;
        else if (key == "transform.scale.y")
            d.sy = *x;
        else if (key == "transform.translation.x")
            d.tx = *x;
        else if (key == "transform.translation.y")
            d.ty = *x;
        else
            return false;
        return transform_ = compose(d, transform_), true;
    }
    if (key == "opacity") return opacity_ = *x, true;
    if (key == "hidden") return hidden_ = *x >= 0.5, true;
    if (key == "cornerRadius") return cornerRadius_ = *x, true;
    if (key == "borderWidth") return borderWidth_ = *x, true;
    if (key == "shadowOpacity") return shadowOpacity_ = *x, true;
    if (key == "shadowRadius") return shadowRadius_ = *x, true;
    if (key == "backdropBlur.radius") return backdropBlurRadius_ = std::max(0.0, *x), true;
    return false;
}

// --- animations

void CALayer::addAnimation(std::shared_ptr<CAAnimation> animation, const std::string& key) {
    if (!animation) return;
    auto copy = animation->copy();
    double now = Clock::shared()->uptime();
    // An animation with no ends given runs from what is drawn now to the model value.
    if (auto* basic = dynamic_cast<CABasicAnimation*>(copy.get());
        basic && !basic->fromValue && !basic->toValue && !basic->byValue) {
        auto drawn = presentation();
        basic->fromValue = drawn->value(basic->keyPath);
    }
    if (auto completion = detail::currentTransactionCompletion()) {
        ++completion->pending;
        copy->onStop = [completion, stop = std::move(copy->onStop)](bool finished) {
            if (stop) stop(finished);
            completion->finishOne();
        };
    }
    if (!key.empty()) removeAnimation(key);
    std::shared_ptr<Node> overlay;
    if (auto* transition = dynamic_cast<CATransition*>(copy.get())) {
        // The old look is drawn by a node of its own: over the layer's contents for a fade, beside
        // the layer's node (where it has a parent) when the two looks move apart.
        overlay = Node::make();
        overlay->frame = {0, 0, bounds_.width(), bounds_.height()};
        overlay->zIndex = std::numeric_limits<double>::max();
        gfx::Image look = transition->startImage ? *transition->startImage : snapshot();
        overlay->content = ImageContent{look, overlay->frame, std::nullopt};
        overlay->isUserInteractionEnabled = false;
        Node* parent = node_.value->parent();
        if (transition->type != CATransition::Type::fade && parent) {
            auto& siblings = parent->children();
            auto at =
                std::size_t(std::find(siblings.begin(), siblings.end(), node_.value) - siblings.begin());
            // Moving in covers the old look; the others slide it away on top.
            parent->insertChild(overlay, transition->type == CATransition::Type::moveIn ? at : at + 1);
        } else {
            node_.value->addChild(overlay);
        }
    }
    double begin = copy->beginTime > 0 ? copy->beginTime : now;
    auto timeline = AnimationTimeline::current();
    if (timeline) {
        // Its times are on the timeline from here: a delay stays a delay.
        begin = timeline->time() + std::max(0.0, begin - now);
        copy->beginTime = begin;
        timeline->adopt(*this, copy);
    }
    animations_.value.push_back({key, copy, begin, false, overlay, timeline});
    if (copy->onStart) copy->onStart();
    LayerAnimationDriver::shared().add(*this);
    applyAnimations(now);
}

void CALayer::removeAnimation(const std::string& key) {
    auto& list = animations_.value;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.key == key; });
    if (it == list.end()) return;
    auto removed = std::move(*it);
    list.erase(it);
    retire(removed);
    applyAnimations(Clock::shared()->uptime());
    if (removed.animation->onStop && !removed.stopped) removed.animation->onStop(false);
}

void CALayer::removeAllAnimations() {
    auto list = std::move(animations_.value);
    animations_.value.clear();
    for (auto& r : list) retire(r);
    presentation_.value.reset();
    updateNode();
    placeSublayerNodes();
    for (auto& r : list)
        if (r.animation->onStop && !r.stopped) r.animation->onStop(false);
}

std::shared_ptr<CAAnimation> CALayer::animation(const std::string& key) const {
    for (auto& r : animations_.value)
        if (r.key == key) return r.animation;
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& r : animations_.value)
        if (!r.key.empty()) keys.push_back(r.key);
    return keys;
}

std::shared_ptr<CALayer> CALayer::sample(double now) const {
    auto copy = clone();
    for (auto& r : animations_.value) r.animation->apply(*copy, *this, r.elapsed(now));
    return copy;
}

std::shared_ptr<CALayer> CALayer::presentation() const {
    if (animations_.value.empty()) return clone();
    return sample(Clock::shared()->uptime());
}

void CALayer::applyAnimations(double now) {
    auto& list = animations_.value;
    gfx::Point originBefore = drawnBoundsOrigin();
    std::vector<std::shared_ptr<CAAnimation>> finished;
    for (auto& r : list)
        // Animations on a timeline end when their timeline does.
        if (!r.stopped && !r.timeline && now - r.beginTime >= r.animation->activeDuration()) {
            r.stopped = true;
            finished.push_back(r.animation);
        }
    // Finished animations without a fill leave; those kept (not removed on completion) stay drawn.
    std::erase_if(list, [this](auto& r) {
        if (!r.stopped || !r.animation->isRemovedOnCompletion) return false;
        retire(r);
        return true;
    });
    presentation_.value = list.empty() ? nullptr : sample(now);
    updateNode();
    if (drawnBoundsOrigin() != originBefore) placeSublayerNodes();
    for (auto& a : finished)
        if (a->onStop) a->onStop(true);
}

double CALayer::Running::elapsed(double now) const {
    // A timeline shows its animations' first values before they begin, and holds them while paused.
    if (timeline) return std::max(0.0, timeline->time() - beginTime);
    return now - beginTime;
}

bool CALayer::runs(const CAAnimation& animation) const {
    return std::any_of(animations_.value.begin(), animations_.value.end(),
                       [&](auto& r) { return r.animation.get() == &animation; });
}

bool CALayer::needsFrames() const {
    return std::any_of(animations_.value.begin(), animations_.value.end(),
                       [](auto& r) { return !r.timeline || !r.timeline->isPaused(); });
}

void CALayer::timelineMoved(double now) {
    applyAnimations(now);
    if (needsFrames()) LayerAnimationDriver::shared().add(*this);
}

void CALayer::setModelValue(std::string_view keyPath, const LayerValue& value) {
    willChange(keyPath);
    gfx::Size size = bounds_.size;
    if (!setValue(keyPath, value)) return;
    if (bounds_.size != size) setNeedsLayout();
    didChange();
    placeSublayerNodes();
}

void CALayer::endTimelineAnimation(const CAAnimation& animation) {
    auto& list = animations_.value;
    auto it =
        std::find_if(list.begin(), list.end(), [&](auto& r) { return r.animation.get() == &animation; });
    if (it == list.end()) return;
    auto ended = std::move(*it);
    list.erase(it);
    retire(ended);
    applyAnimations(Clock::shared()->uptime());
    if (ended.animation->onStop) ended.animation->onStop(true);
}

void CALayer::retire(Running& running) {
    if (running.overlay) running.overlay->removeFromParent();
    running.overlay.reset();
}

gfx::Image CALayer::snapshot() const {
    double scale = contentsScale_;
    int w = std::max(1, int(std::ceil(bounds_.width() * scale))),
        h = std::max(1, int(std::ceil(bounds_.height() * scale)));
    gfx::Image image(w, h, scale);
    const Node& n = *node_.value;
    gfx::Painter painter(image);
    painter.concat(n.transformToParent().inverted());
    n.draw(painter);
    return image;
}

bool CALayer::actionsDisabled() {
    return CATransaction::disableActions();
}

// --- changes and drawing

void CALayer::willChange(std::string_view keyPath) {
    if (delegate) {
        delegate->layerWillChange(*this, keyPath);
        return;
    }
    // A layer of its own (not a view's) animates changes of its drawn properties implicitly, unless
    // a transaction disables actions or it is not in a tree yet.
    if (!superlayer_.value || actionsDisabled()) return;
    auto current = value(keyPath);
    if (!current) return;
    auto animation = std::make_shared<CABasicAnimation>(std::string(keyPath));
    animation->duration = CATransaction::animationDuration();
    animation->timingFunction =
        CATransaction::animationTimingFunction().value_or(CAMediaTimingFunction::defaultTiming());
    addAnimation(animation, std::string(keyPath));
}

void CALayer::didChange() {
    if (!animations_.value.empty()) presentation_.value = sample(Clock::shared()->uptime());
    updateNode();
}

gfx::Point CALayer::drawnBoundsOrigin() const {
    return presentation_.value ? presentation_.value->bounds_.origin : bounds_.origin;
}

void CALayer::updateNode() {
    if (!node_.value) return;
    const CALayer& drawn = presentation_.value ? *presentation_.value : *this;
    drawn.writeNode(*node_.value, superlayer_.value ? superlayer_.value->drawnBoundsOrigin() : gfx::Point{});
    node_.value->mask = mask_.value ? mask_.value->node_.value : nullptr;
    drawTransitions();
}

namespace {

// Where a transition's two looks are at progress t (after timing), as offsets from the layer.
struct TransitionLook {
    gfx::Point newOffset, oldOffset;
    double oldOpacity = 1;
};

TransitionLook transitionLook(const CATransition& transition, double t, gfx::Size size) {
    gfx::Point from;  // the side the new look comes from, in sizes of the layer
    switch (transition.subtype) {
        case CATransition::Subtype::fromRight:
            from = {size.width, 0};
            break;
        case CATransition::Subtype::fromLeft:
            from = {-size.width, 0};
            break;
        case CATransition::Subtype::fromTop:
            from = {0, -size.height};
            break;
        case CATransition::Subtype::fromBottom:
            from = {0, size.height};
            break;
    }
    auto scaled = [](gfx::Point p, double k) { return gfx::Point{p.x * k, p.y * k}; };
    switch (transition.type) {
        case CATransition::Type::fade:
            return {{}, {}, 1 - t};
        case CATransition::Type::push:
            return {scaled(from, 1 - t), scaled(from, -t), 1};
        case CATransition::Type::moveIn:
            return {scaled(from, 1 - t), {}, 1};
        case CATransition::Type::reveal:
            return {{}, scaled(from, -t), 1};
    }
    return {};
}

}  // namespace

void CALayer::drawTransitions() {
    double now = Clock::shared()->uptime();
    Node& n = *node_.value;
    gfx::AffineTransform own = n.transform;
    for (auto& r : animations_.value) {
        auto* transition = dynamic_cast<const CATransition*>(r.animation.get());
        if (!r.overlay || !transition) continue;
        auto p = r.animation->progress(r.elapsed(now));
        double t = p ? (r.animation->timingFunction ? r.animation->timingFunction->value(*p) : *p) : 1;
        auto look = transitionLook(*transition, t, bounds_.size);
        auto moved = [](const gfx::AffineTransform& base, gfx::Point by) {
            return base.concatenating(gfx::AffineTransform::translation(by.x, by.y));
        };
        n.transform = moved(n.transform, look.newOffset);
        Node& old = *r.overlay;
        if (old.parent() == &n) {
            old.frame = {0, 0, bounds_.width(), bounds_.height()};
            old.transform = gfx::AffineTransform::translation(look.oldOffset.x - look.newOffset.x,
                                                              look.oldOffset.y - look.newOffset.y);
            old.opacity = look.oldOpacity;
        } else {
            old.frame = n.frame;
            old.anchor = n.anchor;
            old.transform = moved(own, look.oldOffset);
            old.zIndex = n.zIndex;
            old.opacity = n.opacity * look.oldOpacity;
            old.isHidden = n.isHidden;
        }
    }
}

void CALayer::placeSublayerNodes() {
    for (auto& sub : sublayers_.value) sub->updateNode();
}

void CALayer::writeNode(Node& n, gfx::Point parentOrigin) const {
    double w = bounds_.width(), h = bounds_.height();
    n.frame = {position_.x - anchorPoint_.x * w - parentOrigin.x,
               position_.y - anchorPoint_.y * h - parentOrigin.y, w, h};
    n.anchor = anchorPoint_;
    n.transform = transform_.affine();
    n.opacity = opacity_;
    n.isHidden = hidden_;
    n.zIndex = zPosition_;
    n.clipsToBounds = masksToBounds_;
    double r = std::clamp(cornerRadius_, 0.0, std::min(w, h) / 2);
    n.cornerRadii = {ui::contains(maskedCorners_, CACornerMask::minXMinY) ? r : 0,
                     ui::contains(maskedCorners_, CACornerMask::minXMaxY) ? r : 0,
                     ui::contains(maskedCorners_, CACornerMask::maxXMaxY) ? r : 0,
                     ui::contains(maskedCorners_, CACornerMask::maxXMinY) ? r : 0};
    n.cornerStyle = cornerCurve_;
    if (backgroundColor_ && backgroundColor_->a > 0)
        n.background = gfx::Paint(*backgroundColor_);
    else
        n.background.reset();
    if (borderWidth_ > 0)
        n.border = Node::Border{gfx::Paint(borderColor_), borderWidth_};
    else
        n.border.reset();
    if (shadowOpacity_ > 0)
        n.shadow = gfx::Shadow{shadowColor_.opacity(shadowOpacity_), shadowRadius_, shadowOffset_.width,
                               shadowOffset_.height};
    else
        n.shadow.reset();
    n.shadowPath = shadowOpacity_ > 0 ? shadowPath_ : std::nullopt;
    n.shadowIsClipped = true;
    if (backdropBlurRadius_ > 0 || backdropTint_.a > 0)
        n.backdropBlur = Node::BackdropBlur{backdropBlurRadius_, backdropTint_};
    else
        n.backdropBlur.reset();
    writeContent(n);
}

void CALayer::writeContent(Node& n) const {
    if (!contents_ || contents_->isNull()) {
        n.content = std::monostate{};
        return;
    }
    gfx::Rect b{0, 0, bounds_.width(), bounds_.height()};
    gfx::Size s = contents_->size();
    gfx::Rect dest = b;
    auto place = [&](double ux, double uy) {
        dest = {ux * (b.width() - s.width), uy * (b.height() - s.height), s.width, s.height};
    };
    switch (contentsGravity_) {
        case ContentsGravity::resize:
            break;
        case ContentsGravity::resizeAspect:
        case ContentsGravity::resizeAspectFill: {
            if (s.width <= 0 || s.height <= 0) break;
            double k = contentsGravity_ == ContentsGravity::resizeAspect
                           ? std::min(b.width() / s.width, b.height() / s.height)
                           : std::max(b.width() / s.width, b.height() / s.height);
            gfx::Size fitted{s.width * k, s.height * k};
            dest = {(b.width() - fitted.width) / 2, (b.height() - fitted.height) / 2, fitted.width,
                    fitted.height};
            break;
        }
        case ContentsGravity::center:
            place(0.5, 0.5);
            break;
        case ContentsGravity::top:
            place(0.5, 0);
            break;
        case ContentsGravity::bottom:
            place(0.5, 1);
            break;
        case ContentsGravity::left:
            place(0, 0.5);
            break;
        case ContentsGravity::right:
            place(1, 0.5);
            break;
        case ContentsGravity::topLeft:
            place(0, 0);
            break;
        case ContentsGravity::topRight:
            place(1, 0);
            break;
        case ContentsGravity::bottomLeft:
            place(0, 1);
            break;
        case ContentsGravity::bottomRight:
            place(1, 1);
            break;
    }
    n.content = ImageContent{*contents_, dest, std::nullopt};
}

}  // namespace platform::ui
