#include <UI/ImageView.h>

#include <UI/Element.h>
#include <UI/Node.h>
#include <UI/StandardEnvironment.h>

#include <Core/Bundle.h>

#include <string>

namespace platform::ui {

std::optional<gfx::Image> imageNamed(std::string_view name, const Bundle& bundle) {
    for (auto [suffix, scale] : {std::pair{"@2x", 2.0}, std::pair{"", 1.0}}) {
        const auto url = bundle.url(std::string(name) + suffix + ".png");
        if (!url) continue;
        return gfx::Image::load(url->filePath(), scale);
    }
    return std::nullopt;
}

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
