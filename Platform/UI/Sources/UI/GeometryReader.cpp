#include <UI/GeometryReader.h>

#include <UI/Element.h>
#include <UI/ViewHost.h>

namespace platform::ui {

Rect GeometryProxy::frame(const CoordinateSpaceRef& space) const {
    if (std::holds_alternative<CoordinateSpaceLocal>(space)) return {{0, 0}, global_.size};
    if (const auto* n = std::get_if<CoordinateSpaceNamed>(&space)) {
        for (const auto& [name, frame] : named_)
            if (name == n->name) return global_.offsetBy(-frame.minX(), -frame.minY());
    }
    return global_;
}

Size GeometryReader::sizeThatFits(ProposedSize proposal, Element&) const {
    return proposal.replacingUnspecified({10, 10});
}

void GeometryReader::place(const Rect& frame, ProposedSize, Element& element) const {
    std::vector<std::pair<std::string, Rect>> named;
    for (const Element* e = element.parent(); e; e = e->parent())
        if (!e->coordinateSpaceName.empty()) named.emplace_back(e->coordinateSpaceName, e->frame());
    SafeAreaContext window = element.host().windowSafeArea();
    GeometryProxy::DeviceInsets device{window.insets(frame, SafeAreaRegions::all),
                                       window.insets(frame, SafeAreaRegions::container),
                                       window.insets(frame, SafeAreaRegions::keyboard)};
    GeometryProxy proxy(frame.size, element.safeArea().insets(frame), frame, std::move(named), device);
    element.reconcile({content_(proxy)});
    for (Element* child : element.layoutChildren()) {
        Size s = child->sizeThatFits(frame.size);
        child->place({frame.origin, s}, frame.size, element.safeArea());
    }
}

}  // namespace platform::ui
