#include <UI/Primitive.h>

#include <UI/Element.h>

#include <algorithm>

namespace platform::ui {

Size Primitive::sizeThatFits(ProposedSize proposal, Element& element) const {
    Size size;
    for (Element* child : element.layoutChildren()) {
        Size s = child->sizeThatFits(proposal);
        size.width = std::max(size.width, s.width);
        size.height = std::max(size.height, s.height);
    }
    return size;
}

void Primitive::place(const Rect& frame, ProposedSize proposal, Element& element) const {
    for (Element* child : element.layoutChildren()) {
        Size s = child->sizeThatFits(proposal);
        child->place({Alignment::center().place(s, frame), s}, proposal, element.safeArea());
    }
}

double Primitive::layoutPriority(Element& element) const {
    auto units = element.layoutChildren();
    return units.size() == 1 ? units.front()->layoutPriority() : 0;
}

std::vector<Element*> Primitive::drawingOrder(Element& element) const {
    std::vector<Element*> out;
    for (const auto& c : element.children()) out.push_back(c.get());
    return out;
}

}  // namespace platform::ui
