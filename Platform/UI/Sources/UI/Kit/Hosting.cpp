#include <UI/Kit/Hosting.h>

#include <UI/Element.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Clock.h>

namespace platform::ui {

// --- a declarative view in the object layer

UIHostingView::UIHostingView(AnyView root, gfx::Rect frame) : UIView(frame) {
    Window::Configuration configuration;
    configuration.size = frame.size;
    configuration.safeAreaInsets = {};
    surface_ = std::make_unique<Window>(configuration);
    surface_->backgroundColor = gfx::Color::clear();
    setRootView(std::move(root));
}

UIHostingView::~UIHostingView() {
    gestures_.reset();
    host_.reset();
}

void UIHostingView::setRootView(AnyView root) {
    gestures_.reset();
    host_.reset();
    host_ = std::make_unique<ViewHost>(*surface_, std::move(root));
    // The host's node leaves the private surface for this view's layer, where the window draws it.
    layer().node()->addChild(host_->rootNode());
    gestures_ = std::make_unique<GestureDispatcher>(host_->rootNode());
    // Content that changes its natural size lets constraints and stack views around follow.
    measured_ = host_->rootElement()->sizeThatFits(ProposedSize::unspecified());
    host_->onUpdate = [this] {
        gfx::Size now = host_->rootElement()->sizeThatFits(ProposedSize::unspecified());
        if (now == measured_) return;
        measured_ = now;
        invalidateIntrinsicContentSize();
    };
    invalidateIntrinsicContentSize();
}

gfx::Size UIHostingView::sizeThatFits(gfx::Size size) const {
    ProposedSize proposal;
    if (size.width > 0) proposal.width = size.width;
    if (size.height > 0) proposal.height = size.height;
    return host_->rootElement()->sizeThatFits(proposal);
}

gfx::Size UIHostingView::intrinsicContentSize() const {
    return measured_;
}

void UIHostingView::layoutSubviews() {
    UIView::layoutSubviews();
    bool changed = surface_->size() != bounds().size || surface_->safeAreaInsets() != safeAreaInsets();
    surface_->setSize(bounds().size);
    surface_->setSafeAreaInsets(safeAreaInsets());
    if (changed) host_->update();  // laid out with the object layer's pass, not a turn later
}

bool UIHostingView::pointInside(gfx::Point p, const UIEvent*) const {
    return bounds().contains(p) && host_->rootNode()->hitTest(p) != nullptr;
}

void UIHostingView::forward(const TouchSet& touches, PointerEvent::Kind kind) {
    for (auto& t : touches) gestures_->handle({kind, t->identifier, t->location(this), t->timestamp});
}

void UIHostingView::touchesBegan(const TouchSet& touches, const UIEvent&) {
    forward(touches, PointerEvent::Kind::down);
}
void UIHostingView::touchesMoved(const TouchSet& touches, const UIEvent&) {
    forward(touches, PointerEvent::Kind::move);
}
void UIHostingView::touchesEnded(const TouchSet& touches, const UIEvent&) {
    forward(touches, PointerEvent::Kind::up);
}
void UIHostingView::touchesCancelled(const TouchSet& touches, const UIEvent&) {
    forward(touches, PointerEvent::Kind::cancel);
}

// --- an object-layer view in a declarative view

namespace {

// Hands the pointer sequences that land on a represented view to its window. It stays possible
// while the object layer follows the touch, begins when one of the object layer's recognizers
// does and ends with the lift on one of its views, so the declarative gestures around lose; when
// one of those wins instead, the object layer's touches are cancelled.
class ObjectLayerTouches final : public GestureRecognizer {
public:
    explicit ObjectLayerTouches(std::weak_ptr<UIWindow> window) : window_(std::move(window)) {}
    // The node drawing the view now (every update writes a new one).
    void setNode(std::weak_ptr<Node> node) { node_ = std::move(node); }

    void handle(const PointerEvent& event) override {
        auto window = window_.lock();
        auto node = node_.lock();
        if (!window || !node || isFinished()) return;
        PointerEvent local = event;
        gfx::Point inRoot = eventSpace ? eventSpace->transformToRoot().apply(event.location) : event.location;
        local.location = node->transformToRoot().inverted().apply(inRoot);
        if (event.kind == PointerEvent::Kind::down) {
            UIEvent probe;
            UIView* hit = window->hitTest(local.location, &probe);
            takesTouch_ = hit && hit != window.get();
            pointer_ = event.pointer;
        }
        window->sendPointer(local);
        if (!takesTouch_) {
            if (event.kind == PointerEvent::Kind::up || event.kind == PointerEvent::Kind::cancel)
                setState(State::failed);
            return;
        }
        switch (event.kind) {
            case PointerEvent::Kind::up:
                setState(State::ended);
                break;
            case PointerEvent::Kind::cancel:
                setState(State::cancelled);
                break;
            default:
                if (window->hasRecognizedGesture())
                    setState(state() == State::possible ? State::began : State::changed);
                break;
        }
    }
    void cancel() override {
        if (auto window = window_.lock(); window && !isFinished() && takesTouch_)
            window->sendPointer({PointerEvent::Kind::cancel, pointer_, {}, Clock::shared()->uptime()});
        GestureRecognizer::cancel();
    }
    void reset() override {
        takesTouch_ = false;
        GestureRecognizer::reset();
    }

private:
    std::weak_ptr<UIWindow> window_;
    std::weak_ptr<Node> node_;
    bool takesTouch_ = false;
    int pointer_ = 0;
};

}  // namespace

struct RepresentedObjectLayer::Content {
    std::unique_ptr<Window> surface;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIViewController> controller;
    std::shared_ptr<ObjectLayerTouches> touches;
};

RepresentedObjectLayer::Content* RepresentedObjectLayer::contentOf(Element& element) {
    auto* held = std::any_cast<std::shared_ptr<Content>>(&element.data());
    return held ? held->get() : nullptr;
}

std::shared_ptr<UIView> RepresentedObjectLayer::view(Element& element) {
    auto* content = contentOf(element);
    return content ? content->view : nullptr;
}

void RepresentedObjectLayer::mounted(Element& element) const {
    auto content = std::make_shared<Content>();
    Window::Configuration configuration;
    configuration.size = element.frame().size;
    configuration.safeAreaInsets = {};
    content->surface = std::make_unique<Window>(configuration);
    content->window = std::make_shared<UIWindow>(*content->surface);
    element.data() = content;
    make(*content);
    update(*content);
}

void RepresentedObjectLayer::updated(Element& element, const Primitive&) const {
    if (auto* content = contentOf(element)) update(*content);
}

void RepresentedObjectLayer::unmounted(Element& element) const {
    auto* content = contentOf(element);
    if (!content) return;
    dismantle(*content);
    content->window->layer().node()->removeFromParent();
    element.data().reset();
}

Size RepresentedObjectLayer::sizeThatFits(ProposedSize proposal, Element& element) const {
    auto v = view(element);
    if (!v) return proposal.replacingUnspecified({0, 0});
    if (fit_)
        if (auto size = fit_(proposal, *v)) return *size;
    gfx::Size intrinsic = v->intrinsicContentSize();
    gfx::Size fallback = proposal.replacingUnspecified({10, 10});
    return {intrinsic.width >= 0 ? intrinsic.width : fallback.width,
            intrinsic.height >= 0 ? intrinsic.height : fallback.height};
}

void RepresentedObjectLayer::configureNode(Node& node, Element& element) const {
    auto* content = contentOf(element);
    if (!content) return;
    const gfx::Size size = element.frame().size;
    content->surface->setSize(size);
    content->window->setFrame({{0, 0}, size});
    content->view->setFrame({{0, 0}, size});
    content->window->layoutAndDisplay();
    node.addChild(content->window->layer().node());
    if (!content->touches) content->touches = std::make_shared<ObjectLayerTouches>(content->window);
    content->touches->setNode(node.weak_from_this());
    node.gestures.push_back(content->touches);
}

template <class Object>
std::shared_ptr<Object> Representable<Object>::object(Element& element) {
    auto* content = contentOf(element);
    if (!content) return nullptr;
    if constexpr (std::is_same_v<Object, UIView>)
        return content->view;
    else
        return content->controller;
}

template <class Object>
void Representable<Object>::make(Content& content) const {
    auto object = make_ ? make_() : std::make_shared<Object>();
    if constexpr (std::is_same_v<Object, UIView>) {
        content.view = object;
        content.window->addSubview(object);
    } else {
        content.controller = object;
        content.view = object->view();
        setRootViewController(*content.window, object);
    }
}

template <class Object>
void Representable<Object>::update(Content& content) const {
    if (!update_) return;
    if constexpr (std::is_same_v<Object, UIView>)
        update_(*content.view);
    else
        update_(*content.controller);
}

template <class Object>
void Representable<Object>::dismantle(Content& content) const {
    if constexpr (std::is_same_v<Object, UIView>) {
        if (dismantle_) dismantle_(*content.view);
        content.view->removeFromSuperview();
    } else {
        if (dismantle_) dismantle_(*content.controller);
        setRootViewController(*content.window, nullptr);
    }
}

template class Representable<UIView>;
template class Representable<UIViewController>;

}  // namespace platform::ui
