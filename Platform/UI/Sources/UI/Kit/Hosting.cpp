#include <UI/Kit/Hosting.h>

#include <UI/Element.h>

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
  invalidateIntrinsicContentSize();
}

gfx::Size UIHostingView::sizeThatFits(gfx::Size size) const {
  ProposedSize proposal;
  if (size.width > 0) proposal.width = size.width;
  if (size.height > 0) proposal.height = size.height;
  return host_->rootElement()->sizeThatFits(proposal);
}

gfx::Size UIHostingView::intrinsicContentSize() const { return host_->rootElement()->sizeThatFits(ProposedSize::unspecified()); }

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

void UIHostingView::touchesBegan(const TouchSet& touches, const UIEvent&) { forward(touches, PointerEvent::Kind::down); }
void UIHostingView::touchesMoved(const TouchSet& touches, const UIEvent&) { forward(touches, PointerEvent::Kind::move); }
void UIHostingView::touchesEnded(const TouchSet& touches, const UIEvent&) { forward(touches, PointerEvent::Kind::up); }
void UIHostingView::touchesCancelled(const TouchSet& touches, const UIEvent&) { forward(touches, PointerEvent::Kind::cancel); }

// --- an object-layer view in a declarative view

std::shared_ptr<UIView> ViewRepresentable::view(Element& element) {
  auto* held = std::any_cast<std::shared_ptr<UIView>>(&element.data());
  return held ? *held : nullptr;
}

void ViewRepresentable::mounted(Element& element) const {
  auto v = make_ ? make_() : std::make_shared<UIView>();
  element.data() = v;
  if (update_) update_(*v);
}

void ViewRepresentable::updated(Element& element, const Primitive&) const {
  if (auto v = view(element); v && update_) update_(*v);
}

void ViewRepresentable::unmounted(Element& element) const {
  auto v = view(element);
  if (!v) return;
  if (dismantle_) dismantle_(*v);
  v->layer().node()->removeFromParent();
  element.data().reset();
}

Size ViewRepresentable::sizeThatFits(ProposedSize proposal, Element& element) const {
  auto v = view(element);
  if (!v) return proposal.replacingUnspecified({0, 0});
  if (fit_)
    if (auto size = fit_(proposal, *v)) return *size;
  gfx::Size intrinsic = v->intrinsicContentSize();
  gfx::Size fallback = proposal.replacingUnspecified({10, 10});
  return {intrinsic.width >= 0 ? intrinsic.width : fallback.width, intrinsic.height >= 0 ? intrinsic.height : fallback.height};
}

void ViewRepresentable::configureNode(Node& node, Element& element) const {
  auto v = view(element);
  if (!v) return;
  v->setFrame({{0, 0}, element.frame().size});
  v->layoutIfNeeded();
  v->layer().displayIfNeeded();
  node.addChild(v->layer().node());
}

}  // namespace platform::ui
