#include <UI/Text.h>

#include <UI/Element.h>
#include <UI/Node.h>
#include <UI/StandardEnvironment.h>
#include <UI/ViewHost.h>

#include <cmath>

namespace platform::ui {

namespace {

// Layouts measured for an element, by wrap width, kept while the text and environment stay.
struct TextCache {
    std::vector<std::pair<std::optional<double>, std::shared_ptr<gfx::TextLayout>>> layouts;
    std::shared_ptr<gfx::TextLayout> placed;
};

TextCache& cache(Element& e) {
    if (!e.data().has_value()) e.data() = std::make_shared<TextCache>();
    return *std::any_cast<std::shared_ptr<TextCache>&>(e.data());
}

std::shared_ptr<gfx::TextLayout> layoutFor(const gfx::AttributedString& text, Element& e,
                                           std::optional<double> width) {
    auto& c = cache(e);
    for (auto& [w, layout] : c.layouts)
        if (w == width) return layout;
    const auto& env = e.environment();
    gfx::TextLayoutOptions options;
    options.font = env.get<FontKey>();
    auto style = env.get<ForegroundStyleKey>();
    options.color =
        std::holds_alternative<gfx::Color>(style) ? std::get<gfx::Color>(style) : gfx::Color::black();
    options.alignment = env.get<MultilineTextAlignmentKey>();
    options.lineLimit = env.get<LineLimitKey>();
    options.truncation = env.get<TruncationModeKey>();
    options.lineSpacing = env.get<LineSpacingKey>();
    if (width && std::isfinite(*width)) options.width = *width;
    auto layout = std::make_shared<gfx::TextLayout>(text, options);
    c.layouts.emplace_back(width, layout);
    return layout;
}

double ceilToPixel(double v, double scale) {
    return std::ceil(v * scale - 1e-6) / scale;
}

}  // namespace

void Text::updated(Element& element, const Primitive& previous) const {
    (void)previous;
    element.data().reset();  // text or environment may have changed
}

Size Text::sizeThatFits(ProposedSize proposal, Element& element) const {
    auto layout = layoutFor(text_, element, proposal.width);
    Size s = layout->size();
    double scale = element.host().displayScale();
    return {ceilToPixel(s.width, scale), ceilToPixel(s.height, scale)};
}

void Text::place(const Rect& frame, ProposedSize proposal, Element& element) const {
    (void)proposal;
    // Lay out at the width given, so alignment within the frame matches the measured lines.
    cache(element).placed = layoutFor(text_, element, frame.width());
}

void Text::configureNode(Node& node, Element& element) const {
    auto layout = cache(element).placed;
    if (!layout) layout = layoutFor(text_, element, element.frame().width());
    node.content = TextContent{layout, {0, 0}};
    node.accessibilityLabel = text_.plainText();
}

}  // namespace platform::ui
