#include <UI/Element.h>

#include <UI/Node.h>
#include <UI/ViewHost.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform::ui {

// ---- binding scope

namespace {
thread_local detail::BindingScope* currentScope = nullptr;
}

detail::BindingScope::BindingScope(Element& element, const void* begin, std::size_t size)
    : element_(element), begin_(static_cast<const char*>(begin)), size_(size), previous_(currentScope) {
    currentScope = this;
}

detail::BindingScope::~BindingScope() {
    currentScope = previous_;
}

detail::BindingScope* detail::BindingScope::containing(const void* address, std::size_t& offset) {
    auto* p = static_cast<const char*>(address);
    for (BindingScope* s = currentScope; s; s = s->previous_) {
        if (p >= s->begin_ && p < s->begin_ + s->size_) {
            offset = std::size_t(p - s->begin_);
            return s;
        }
    }
    return nullptr;
}

// ---- safe area

Rect SafeAreaContext::safe(SafeAreaRegions respected) const {
    Rect r = full;
    if (contains(respected, SafeAreaRegions::container)) r = r.intersection(container);
    if (contains(respected, SafeAreaRegions::keyboard)) r = r.intersection(keyboard);
    return r;
}

EdgeInsets SafeAreaContext::insets(const Rect& f, SafeAreaRegions respected) const {
    Rect s = safe(respected);
    constexpr double eps = 0.5;
    // An edge at or beyond the safe edge gets the whole unsafe band there; an edge inside gets none.
    EdgeInsets out;
    out.top = f.minY() <= s.minY() + eps ? std::max(0.0, s.minY() - full.minY()) : 0;
    out.leading = f.minX() <= s.minX() + eps ? std::max(0.0, s.minX() - full.minX()) : 0;
    out.bottom = f.maxY() >= s.maxY() - eps ? std::max(0.0, full.maxY() - s.maxY()) : 0;
    out.trailing = f.maxX() >= s.maxX() - eps ? std::max(0.0, full.maxX() - s.maxX()) : 0;
    return out;
}

// ---- element

Element::Element(ViewHost& host, Element* parent, AnyView view)
    : host_(host), parent_(parent), depth_(parent ? parent->depth_ + 1 : 0), view_(std::move(view)) {}

Element::~Element() = default;

void Element::mount(const EnvironmentValues& environment) {
    environment_ = environment;
    childEnvironment_ = environment;
    if (const Primitive* p = primitive()) {
        p->transformEnvironment(childEnvironment_);
        p->mounted(*this);
    } else {
        storage_ = view_.box().makeStorage(*this);
    }
    mounted_ = true;
    rebuild();
}

void Element::update(const AnyView& view, const EnvironmentValues& environment) {
    bool sameEnvironment = environment.isIdentical(environment_);
    environment_ = environment;
    AnyView previous = std::move(view_);
    view_ = view;
    if (const Primitive* p = primitive()) {
        // Children given equal values keep the very environment they had, so unchanged views below
        // are recognised as unchanged.
        EnvironmentValues child = environment;
        p->transformEnvironment(child);
        if (!child.isEquivalent(childEnvironment_)) childEnvironment_ = std::move(child);
        p->updated(*this, *previous.primitive());
        rebuild();
        return;
    }
    childEnvironment_ = environment;
    // An equal view in the same environment has the same body: keep the subtree as it is.
    if (!dirty_ && sameEnvironment && storage_->equals(view_.box().value())) return;
    storage_->assign(view_.box().value());
    rebuild();
}

void Element::invalidate() {
    if (!mounted_) return;
    if (!dirty_) {
        dirty_ = true;
        host_.invalidate(*this);
    }
}

void Element::rebuild() {
    dirty_ = false;
    setNeedsLayout();
    if (storage_) {
        host_.noteEvaluation();
        reconcile({storage_->body()});
        return;
    }
    std::vector<AnyView> views;
    primitive()->children(views);
    if (primitive()->buildsChildrenInLayout())
        for (std::size_t i = views.size(); i < children_.size(); ++i) views.push_back(children_[i]->view());
    reconcile(views, primitive()->childIds());
}

void Element::unmount() {
    if (!mounted_) return;
    mounted_ = false;
    // An element that changed and is removed in the same turn is not evaluated again.
    dirty_ = false;
    node_.reset();
    emitted_.clear();
    if (const Primitive* p = primitive()) p->unmounted(*this);
    for (auto& c : children_) c->unmount();
    children_.clear();
    slots_.clear();
    storage_.reset();
}

namespace {
bool sameIdentity(const Element& e, const AnyView& v) {
    if (e.view().type() != v.type()) return false;
    const Primitive* a = e.primitive();
    const Primitive* b = v.primitive();
    if (!a || !b) return true;
    return a->explicitId() == b->explicitId();
}
}  // namespace

void Element::reconcile(const std::vector<AnyView>& views, const std::optional<std::vector<ViewId>>& ids) {
    std::vector<std::shared_ptr<Element>> previous = std::move(children_);
    children_.clear();
    children_.reserve(views.size());
    std::vector<bool> reused(previous.size(), false);

    std::unordered_map<ViewId, std::size_t, ViewIdHash> byId;
    if (ids)
        for (std::size_t i = 0; i < previous.size(); ++i) byId.emplace(previous[i]->slotKey, i);

    for (std::size_t i = 0; i < views.size(); ++i) {
        std::optional<std::size_t> match;
        if (ids) {
            if (i < ids->size())
                if (auto it = byId.find((*ids)[i]); it != byId.end() && !reused[it->second])
                    match = it->second;
        } else if (i < previous.size()) {
            match = i;
        }
        if (match && sameIdentity(*previous[*match], views[i])) {
            reused[*match] = true;
            auto child = previous[*match];
            child->update(views[i], childEnvironment_);
            children_.push_back(std::move(child));
        } else {
            auto child = std::make_shared<Element>(host_, this, views[i]);
            if (ids && i < ids->size()) child->slotKey = (*ids)[i];
            children_.push_back(child);
            child->mount(childEnvironment_);
        }
    }
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (!reused[i]) previous[i]->unmount();
}

bool Element::isListLike() const {
    const Primitive* p = primitive();
    if (p && p->isList()) return true;
    if (p && !p->isTransparent()) return false;
    return children_.size() == 1 && children_.front()->isListLike();
}

void Element::collectLayoutUnits(std::vector<Element*>& out) {
    if (isListLike()) {
        for (auto& c : children_) c->collectLayoutUnits(out);
    } else {
        out.push_back(this);
    }
}

std::vector<Element*> Element::layoutChildren() {
    std::vector<Element*> out;
    for (auto& c : children_) c->collectLayoutUnits(out);
    return out;
}

void Element::setNeedsLayout() {
    for (Element* e = this; e; e = e->parent_) {
        e->layoutStamp_ = 0;
        e->drawStamp_ = 0;
    }
}

void Element::setNeedsDisplay() {
    for (Element* e = this; e; e = e->parent_) e->drawStamp_ = 0;
}

Size Element::sizeThatFits(ProposedSize proposal) {
    if (layoutStamp_ != host_.layoutGeneration()) {
        layoutStamp_ = host_.layoutGeneration();
        sizeCache_.clear();
        placed_ = false;
        preferences_.reset();
    }
    for (const auto& [p, s] : sizeCache_)
        if (p == proposal) return s;
    // A parent that keeps resizing (a keyboard moving) offers ever new sizes: keep only the recent ones.
    constexpr std::size_t kKeptSizes = 8;
    if (sizeCache_.size() >= kKeptSizes) sizeCache_.erase(sizeCache_.begin());
    Size size;
    if (const Primitive* p = primitive()) {
        size = p->sizeThatFits(proposal, *this);
    } else {
        size = Primitive().sizeThatFits(proposal, *this);
    }
    sizeCache_.emplace_back(proposal, size);
    return size;
}

void Element::place(const Rect& frame, ProposedSize proposal, const SafeAreaContext& safeArea) {
    // Nothing changed below, and the same offer: the subtree stays where it is.
    if (layoutStamp_ == host_.layoutGeneration() && placed_ && frame == placedFrame_ &&
        proposal == placedProposal_ && safeArea == safeArea_)
        return;
    if (layoutStamp_ != host_.layoutGeneration()) {
        layoutStamp_ = host_.layoutGeneration();
        sizeCache_.clear();
    }
    // Recorded first: a primitive that finds more to do while placing marks the element stale again.
    placed_ = true;
    placedFrame_ = frame;
    placedProposal_ = proposal;
    // Lists between this element and the one placing it are drawn through without being placed:
    // they and everything above write their nodes and fold preferences again.
    for (Element* e = this; e; e = e->parent_) {
        e->preferences_.reset();
        e->drawStamp_ = 0;
    }
    // Frames snap to the display's pixels.
    double scale = host_.displayScale();
    auto snap = [scale](double v) { return std::round(v * scale) / scale; };
    double x0 = snap(frame.minX()), y0 = snap(frame.minY());
    double x1 = std::isfinite(frame.maxX()) ? snap(frame.maxX()) : x0,
           y1 = std::isfinite(frame.maxY()) ? snap(frame.maxY()) : y0;
    frame_ = {x0, y0, x1 - x0, y1 - y0};
    safeArea_ = safeArea;
    if (const Primitive* p = primitive())
        p->place(frame_, proposal, *this);
    else
        Primitive().place(frame_, proposal, *this);
}

double Element::layoutPriority() {
    if (const Primitive* p = primitive()) return p->layoutPriority(*this);
    return children_.size() == 1 ? children_.front()->layoutPriority() : 0;
}

bool Element::isSpacer() const {
    if (const Primitive* p = primitive()) {
        if (p->isSpacer()) return true;
        if (!p->isTransparent()) return false;
    }
    return children_.size() == 1 && children_.front()->isSpacer();
}

void Element::emit(Node& parent, Point parentOrigin) {
    // Nodes written for an unchanged subtree that nothing animates are still right.
    if (drawStamp_ == host_.drawGeneration() && parentOrigin == drawnOrigin_) {
        for (const auto& n : emitted_) parent.addChild(n);
        return;
    }
    NodeAnimator& animator = host_.animator();
    std::size_t activity = animator.frameActivity();
    std::size_t first = parent.children().size();
    const Primitive* p = primitive();
    std::vector<Element*> order = p ? p->drawingOrder(*this) : Primitive().drawingOrder(*this);
    if (p && p->makesNode()) {
        // The previous node lets its children go, so those that are kept move over without a search.
        if (node_) node_->removeAllChildren();
        node_ = Node::make();
        node_->frame = frame_.offsetBy(-parentOrigin.x, -parentOrigin.y);
        p->configureNode(*node_, *this);
        animator.present(*node_, *this);
        parent.addChild(node_);
        for (Element* child : order) child->emit(*node_, frame_.origin);
        animator.presentRemoved(*this, *node_);
    } else {
        for (Element* child : order) child->emit(parent, parentOrigin);
        animator.presentRemoved(*this, parent);
    }
    emitted_.assign(parent.children().begin() + std::ptrdiff_t(first), parent.children().end());
    drawnOrigin_ = parentOrigin;
    drawStamp_ = animator.frameActivity() == activity ? host_.drawGeneration() : 0;
}

PreferenceValues Element::preferences() {
    if (preferences_ && layoutStamp_ == host_.layoutGeneration()) return *preferences_;
    PreferenceValues values;
    for (auto& c : children_) values.merge(c->preferences());
    if (const Primitive* p = primitive()) p->preferences(values, *this);
    if (layoutStamp_ == host_.layoutGeneration()) preferences_ = values;
    return values;
}

std::optional<Rect> Element::namedSpaceFrame(const std::string& name) const {
    for (const Element* e = this; e; e = e->parent_)
        if (e->coordinateSpaceName == name) return e->frame_;
    return std::nullopt;
}

}  // namespace platform::ui
