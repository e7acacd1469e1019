#include <UI/ImageView.h>

#include <UI/Element.h>
#include <UI/Node.h>
#include <UI/StandardEnvironment.h>

namespace platform::ui {

Size Image::sizeThatFits(ProposedSize proposal, Element&) const {
    if (!resizable_) return image_.size();
    return proposal.replacingUnspecified(image_.size());
}

void Image::configureNode(Node& node, Element& element) const {
    ImageContent content;
    content.image = image_;
    content.destination = node.bounds();
    content.interpolation = interpolation_;
    if (mode_ == ImageRenderingMode::template_) {
        auto style = element.environment().get<ForegroundStyleKey>();
        content.templateColor =
            std::holds_alternative<gfx::Color>(style) ? std::get<gfx::Color>(style) : gfx::Color::black();
    }
    node.content = std::move(content);
}

}  // namespace platform::ui
