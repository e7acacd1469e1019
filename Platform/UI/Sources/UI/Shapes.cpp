#include <UI/Shapes.h>

#include <UI/Element.h>
#include <UI/Node.h>
#include <UI/StandardEnvironment.h>

namespace platform::ui {

namespace {
Size fillProposal(ProposedSize p) {
    return p.replacingUnspecified({10, 10});
}
}  // namespace

Size Shape::sizeThatFits(ProposedSize proposal, Element&) const {
    return fillProposal(proposal);
}

void Shape::configureNode(Node& node, Element& element) const {
    ShapeContent content;
    content.path = path(node.bounds());
    // The view is held with the path's maker: this primitive lives in it.
    content.outline = [view = element.view()](const Rect& r) {
        return static_cast<const Shape*>(view.primitive())->path(r);
    };
    content.fill = fillPaint;
    content.stroke = strokePaint;
    content.strokeStyle = strokeStyle;
    if (!fillPaint && !strokePaint) content.fill = element.environment().get<ForegroundStyleKey>();
    node.content = std::move(content);
}

Size Color::sizeThatFits(ProposedSize proposal, Element&) const {
    return fillProposal(proposal);
}

void Color::configureNode(Node& node, Element&) const {
    node.background = color_;
}

Size LinearGradientView::sizeThatFits(ProposedSize proposal, Element&) const {
    return fillProposal(proposal);
}

void LinearGradientView::configureNode(Node& node, Element&) const {
    node.background = gradient_;
}

}  // namespace platform::ui
