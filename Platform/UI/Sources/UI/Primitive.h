#pragma once

#include <UI/AnyView.h>
#include <UI/EnvironmentValues.h>
#include <UI/PreferenceValues.h>

namespace platform::ui {

class Node;

// Base of the built-in views. A primitive is an immutable value; what it keeps between updates
// lives in its element. The default behaviour is that of a plain container: its children, laid out
// over each other like a ZStack with centre alignment, drawn in order, without a node of its own.
class Primitive {
public:
    virtual ~Primitive() = default;

    // The views below this one, in order.
    virtual void children(std::vector<AnyView>& out) const { (void)out; }
    // A list (ForEach, Group, optional, conditional) places its children directly into the enclosing
    // container. A transparent modifier (environment, lifecycle, preferences, id) lets a list below it
    // flatten through it as well.
    virtual bool isList() const { return false; }
    virtual bool isTransparent() const { return false; }
    // Children matched by these ids instead of by position (ForEach); one id per child.
    virtual std::optional<std::vector<ViewId>> childIds() const { return std::nullopt; }
    // Children made during layout (a geometry reader's content) are kept by a re-evaluation and
    // brought up to date when the primitive is placed.
    virtual bool buildsChildrenInLayout() const { return false; }
    // An explicit identity: a different id makes a different view.
    virtual std::optional<ViewId> explicitId() const { return std::nullopt; }

    virtual void transformEnvironment(EnvironmentValues& environment) const { (void)environment; }

    virtual Size sizeThatFits(ProposedSize proposal, Element& element) const;
    // `frame` is in window coordinates; place every laid-out child.
    virtual void place(const Rect& frame, ProposedSize proposal, Element& element) const;
    virtual double layoutPriority(Element& element) const;
    virtual bool isSpacer() const { return false; }

    // Drawing: a primitive that makes a node gets one node whose frame is the element's frame.
    virtual bool makesNode() const { return false; }
    virtual void configureNode(Node& node, Element& element) const { (void)node, (void)element; }
    // Children in drawing order (the default: as laid out).
    virtual std::vector<Element*> drawingOrder(Element& element) const;

    // Lifecycle, with the element that holds the view for its identity.
    virtual void mounted(Element& element) const { (void)element; }
    virtual void updated(Element& element, const Primitive& previous) const { (void)element, (void)previous; }
    virtual void unmounted(Element& element) const { (void)element; }

    // Adjusts the preferences of this view's subtree (already folded from the children).
    virtual void preferences(PreferenceValues& values, Element& element) const {
        (void)values, (void)element;
    }
};

}  // namespace platform::ui
