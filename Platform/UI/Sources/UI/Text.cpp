#include <UI/Text.h>

#include <UI/Element.h>
#include <UI/Gesture.h>
#include <UI/Markdown.h>
#include <UI/Node.h>
#include <UI/OpenURL.h>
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

bool hasAttribute(const gfx::AttributedString::Run& run, const char* name) {
    return run.attributes.count(name) != 0;
}

// Markdown's inline attributes drawn in the environment's font and tint; other runs stay as they are.
gfx::AttributedString resolvedAttributes(const gfx::AttributedString& text, const EnvironmentValues& env) {
    bool plain = true;
    for (const auto& run : text.runs) plain = plain && run.attributes.empty();
    if (plain) return text;
    gfx::AttributedString resolved = text;
    for (auto& run : resolved.runs) {
        if (run.attributes.empty()) continue;
        gfx::Font font = run.font.value_or(env.get<FontKey>());
        if (hasAttribute(run, kStrongAttribute)) font = font.withWeight(gfx::FontWeight::bold);
        if (hasAttribute(run, kEmphasisAttribute)) font = font.italicized();
        if (hasAttribute(run, kCodeAttribute)) font = gfx::Font::monospaced(font.size);
        if (font != env.get<FontKey>()) run.font = font;
        if (hasAttribute(run, kLinkAttribute) && !run.color)
            run.color = env.get<TintColorKey>().value_or(
                env.get<AccentColorKey>().value_or(gfx::Color::hex(0x007AFF)));
    }
    return resolved;
}

bool hasLinks(const gfx::AttributedString& text) {
    for (const auto& run : text.runs)
        if (hasAttribute(run, kLinkAttribute)) return true;
    return false;
}

// A tap on a link of a text: the press must land on a link, else the gesture fails at once and the
// tap goes to whatever lies under the text. The link's address goes to the open-URL action.
class TextLinkTapGesture final : public GestureRecognizer {
public:
    TextLinkTapGesture(std::weak_ptr<const Node> node, std::shared_ptr<const gfx::TextLayout> layout,
                       gfx::Point origin, OpenURLAction action)
        : node_(std::move(node)), layout_(std::move(layout)), origin_(origin), action_(std::move(action)) {}

    void handle(const PointerEvent& e) override {
        if (isFinished()) return;
        switch (e.kind) {
            case PointerEvent::Kind::down:
                start_ = e.location;
                link_ = linkAt(e.location);
                if (!link_) setState(State::failed);
                break;
            case PointerEvent::Kind::move:
                if (e.location.distance(start_) > TapGesture::kMaximumMovement) setState(State::failed);
                break;
            case PointerEvent::Kind::up: {
                if (!link_) return;
                auto url = URL::parse(*link_);
                auto action = action_;  // the tree may be rebuilt by the action
                setState(State::ended);
                if (url) action(*url);
                break;
            }
            case PointerEvent::Kind::cancel:
                cancel();
                break;
        }
    }
    void reset() override {
        GestureRecognizer::reset();
        link_.reset();
    }

private:
    std::optional<std::string> linkAt(gfx::Point windowPoint) const {
        auto node = node_.lock();
        if (!node) return std::nullopt;
        auto p = node->transformToRoot().inverted().apply(windowPoint);
        auto index = layout_->characterIndex({p.x - origin_.x, p.y - origin_.y});
        if (!index) return std::nullopt;
        const auto* attributes = layout_->attributesAt(*index);
        if (!attributes) return std::nullopt;
        auto it = attributes->find(kLinkAttribute);
        if (it == attributes->end()) return std::nullopt;
        return it->second;
    }

    std::weak_ptr<const Node> node_;
    std::shared_ptr<const gfx::TextLayout> layout_;
    gfx::Point origin_;
    OpenURLAction action_;
    gfx::Point start_;
    std::optional<std::string> link_;
};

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
    auto layout = std::make_shared<gfx::TextLayout>(resolvedAttributes(text, env), options);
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
    if (hasLinks(text_))
        node.gestures.push_back(std::make_shared<TextLinkTapGesture>(
            node.weak_from_this(), layout, gfx::Point{0, 0}, element.environment().get<OpenURLActionKey>()));
}

}  // namespace platform::ui
