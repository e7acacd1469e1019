#include <UI/ContentModifier.h>

#include <UI/Lists.h>

#include <algorithm>

namespace platform::ui {

AnyView::AnyView() : AnyView(EmptyView{}) {}

std::vector<Element*> ContentModifier::units(Element& element, std::size_t index) {
    std::vector<Element*> out;
    if (index < element.children().size()) element.children()[index]->collectLayoutUnits(out);
    return out;
}

Size ContentModifier::measure(const std::vector<Element*>& units, ProposedSize proposal) {
    Size size;
    for (Element* u : units) {
        Size s = u->sizeThatFits(proposal);
        size.width = std::max(size.width, s.width);
        size.height = std::max(size.height, s.height);
    }
    return size;
}

void ContentModifier::placeUnits(const std::vector<Element*>& units, const Rect& frame, ProposedSize proposal,
                                 Alignment alignment, const SafeAreaContext& safeArea) {
    for (Element* u : units) {
        Size s = u->sizeThatFits(proposal);
        u->place({alignment.place(s, frame), s}, proposal, safeArea);
    }
}

}  // namespace platform::ui
