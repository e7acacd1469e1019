#include <UI/Node.h>

#include <Graphics/Hasher.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform::ui {

namespace {

// Blurred silhouettes of what nodes draw, by the fingerprint of that drawing and the scale, while
// they are used: the least recently used go once they take more than the budget. Drawing happens
// on one thread at a time per window; each thread keeps its own.
class CastShadows {
public:
    template <class Make>
    const gfx::Image& get(std::uint64_t key, Make&& make) {
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            gfx::Image image = make();
            bytes_ += bytes(image);
            it = entries_.emplace(key, Entry{std::move(image), 0}).first;
        }
        it->second.used = ++clock_;
        while (bytes_ > kBudget && entries_.size() > 1) {
            auto oldest = entries_.end();
            for (auto e = entries_.begin(); e != entries_.end(); ++e)
                if (e != it && (oldest == entries_.end() || e->second.used < oldest->second.used)) oldest = e;
            bytes_ -= bytes(oldest->second.image);
            entries_.erase(oldest);
        }
        return it->second.image;
    }

private:
    static constexpr std::size_t kBudget = 32u << 20;
    struct Entry {
        gfx::Image image;
        std::uint64_t used;
    };
    static std::size_t bytes(const gfx::Image& image) {
        return std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight()) * 4;
    }
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
};

CastShadows& castShadows() {
    thread_local CastShadows shadows;
    return shadows;
}

}  // namespace

Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(std::shared_ptr<Node> child) {
    insertChild(std::move(child), children_.size());
}

void Node::insertChild(std::shared_ptr<Node> child, std::size_t index) {
    if (!child || child.get() == this) return;
    child->removeFromParent();
    child->parent_ = this;
    children_.insert(children_.begin() + std::ptrdiff_t(std::min(index, children_.size())), std::move(child));
}

void Node::removeFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    parent_ = nullptr;
    if (it != siblings.end()) siblings.erase(it);  // may destroy this node: nothing may follow
}

void Node::removeAllChildren() {
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

gfx::Path Node::shape() const {
    if (cornerRadii == gfx::RectangleCornerRadii{}) return gfx::Path::rect(bounds());
    return gfx::Path::roundedRect(bounds(), cornerRadii, cornerStyle);
}

gfx::AffineTransform Node::transformToParent() const {
    auto t = gfx::AffineTransform::translation(frame.minX(), frame.minY());
    if (transform.isIdentity()) return t;
    double ax = anchor.x * frame.width(), ay = anchor.y * frame.height();
    return gfx::AffineTransform::translation(-ax, -ay).concatenating(transform).concatenating(
        gfx::AffineTransform::translation(ax + frame.minX(), ay + frame.minY()));
}

gfx::AffineTransform Node::transformToRoot() const {
    gfx::AffineTransform t = transformToParent();
    for (const Node* p = parent_; p; p = p->parent_) t = t.concatenating(p->transformToParent());
    return t;
}

gfx::Rect Node::frameInRoot() const {
    return transformToRoot().apply(gfx::Rect{0, 0, frame.width(), frame.height()});
}

std::vector<Node*> Node::orderedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) { return a->zIndex < b->zIndex; });
    return out;
}

Node* Node::hitTest(gfx::Point p) {
    if (isHidden || opacity <= 0.01 || !isUserInteractionEnabled) return nullptr;
    bool inside = clipPath ? clipPath->contains(p) : shape().contains(p);
    if ((clipsToBounds || clipPath) && !inside) return nullptr;
    if (contentShape && !contentShape->contains(p)) return nullptr;
    auto ordered = orderedChildren();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        Node* child = *it;
        gfx::Point local = child->transformToParent().inverted().apply(p);
        if (Node* hit = child->hitTest(local)) return hit;
    }
    if (contentShape) return this;
    if (!inside) return nullptr;
    bool drawsSomething = background || !std::holds_alternative<std::monostate>(content);
    return onTap || !gestures.empty() || drawsSomething ? this : nullptr;
}

void Node::draw(gfx::Painter& painter) const {
    if (isHidden || opacity <= 0) return;
    painter.save();
    painter.concat(transformToParent());
    if (shadow && !shadowIsClipped) drawShadow(painter);
    if (contentBlur > 0)
        drawBlurred(painter);
    else
        drawContents(painter, shadowIsClipped);
    painter.restore();
}

void Node::drawBlurred(gfx::Painter& painter) const {
    double scale = painter.target().scale();
    double pad = std::ceil(contentBlur * 3) + 1;
    int w = int(std::ceil((frame.width() + 2 * pad) * scale)),
        h = int(std::ceil((frame.height() + 2 * pad) * scale));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    gfx::Image drawn(w, h, scale);
    {
        gfx::Painter offscreen(drawn);
        offscreen.translate(pad, pad);
        drawContents(offscreen, shadowIsClipped);
    }
    painter.beginLayer();
    painter.drawImage(drawn.blurred(contentBlur), {-pad, -pad, w / scale, h / scale});
    painter.endLayer(1, blendMode);
}

gfx::Rect Node::shadowExtent() const {
    gfx::Rect cast = shadowPath ? shadowPath->boundingRect() : bounds();
    double pad = std::ceil(shadow->radius * 3) + 1;
    return cast.inset(gfx::EdgeInsets::all(-pad)).offsetBy(shadow->x, shadow->y);
}

void Node::drawShadow(gfx::Painter& painter) const {
    // A clear shadow draws nothing; out of sight (a redraw of a damaged area elsewhere), it is not
    // worth the blur.
    if (shadow->color.a <= 0 || !painter.isVisible(shadowExtent())) return;
    if (shadowPath) return painter.drawShadow(*shadowPath, *shadow);
    // The shadow follows what the node draws (its alpha), not just its bounds: the node is drawn
    // into an image of its own, turned into a silhouette, blurred and laid under it.
    double scale = painter.target().scale();
    double pad = std::ceil(shadow->radius * 3) + 1;
    int w = int(std::ceil((frame.width() + 2 * pad) * scale)),
        h = int(std::ceil((frame.height() + 2 * pad) * scale));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    // What the node draws, its children's drawing included, is in its fingerprint: a node written
    // anew for a view that moved finds the shadow its predecessor cast.
    std::uint64_t key = gfx::Hasher().add(drawingFingerprint()).add(scale).value();
    const gfx::Image& blurred = castShadows().get(key, [&] {
        gfx::Image silhouette(w, h, scale);
        {
            gfx::Painter offscreen(silhouette);
            offscreen.translate(pad, pad);
            drawContents(offscreen, false);
        }
        return silhouette.templated(shadow->color).blurred(shadow->radius);
    });
    painter.drawImage(blurred, {-pad + shadow->x, -pad + shadow->y, w / scale, h / scale});
}

void Node::drawContents(gfx::Painter& painter, bool withShadow) const {
    gfx::Path outline = shape();
    bool layered = opacity < 1 || blendMode != gfx::BlendMode::normal;
    if (layered) painter.beginLayer();
    if (mask) painter.beginLayer();
    if (clipsToBounds || clipPath) painter.clip(clipPath ? *clipPath : outline);
    if (withShadow && shadow) drawShadow(painter);
    if (backdropBlur) painter.blurBehind(outline, backdropBlur->radius, backdropBlur->tint);
    if (background) painter.fill(outline, *background, bounds());
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, TextContent>) {
                if (c.layout) painter.drawText(*c.layout, c.origin);
            } else if constexpr (std::is_same_v<C, ImageContent>) {
                painter.drawImage(c.templateColor ? c.image.templated(*c.templateColor) : c.image,
                                  c.destination, c.interpolation);
            } else if constexpr (std::is_same_v<C, ShapeContent>) {
                if (c.fill) painter.fill(c.path, *c.fill, bounds());
                if (c.stroke)
                    painter.stroke(c.strokePath ? *c.strokePath : c.path, *c.stroke, c.strokeStyle, bounds());
            }
        },
        content);
    for (Node* child : orderedChildren()) child->draw(painter);
    if (border) {
        gfx::StrokeStyle style;
        style.lineWidth = border->width;
        // The border lies inside the bounds, like a layer's border.
        gfx::Rect inner = bounds().inset(gfx::EdgeInsets::all(border->width / 2));
        auto radii = cornerRadii;
        for (double* r : {&radii.topLeading, &radii.topTrailing, &radii.bottomLeading, &radii.bottomTrailing})
            *r = std::max(0.0, *r - border->width / 2);
        painter.stroke(gfx::Path::roundedRect(inner, radii, cornerStyle), border->paint, style, bounds());
    }
    if (mask) {
        painter.beginMask();
        mask->draw(painter);
        painter.endMasked();
    }
    if (layered) painter.endLayer(opacity, blendMode);
}

std::uint64_t Node::drawingFingerprint() const {
    gfx::Hasher h;
    h.add(frame.size).add(transform).add(anchor).add(opacity).add(zIndex).add(clipsToBounds);
    h.add(int(blendMode)).add(contentBlur);
    h.add(cornerRadii.topLeading).add(cornerRadii.bottomLeading).add(cornerRadii.bottomTrailing);
    h.add(cornerRadii.topTrailing).add(int(cornerStyle)).add(clipPath).add(background);
    h.add(border.has_value());
    if (border) h.add(border->paint).add(border->width);
    h.add(shadow).add(shadowPath).add(shadowIsClipped);
    h.add(backdropBlur.has_value());
    if (backdropBlur) h.add(backdropBlur->radius).add(backdropBlur->tint);
    h.add(std::uint64_t(content.index()));
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, TextContent>) {
                h.add(c.layout ? c.layout->identity() : 0).add(c.origin);
            } else if constexpr (std::is_same_v<C, ImageContent>) {
                h.add(c.image.version()).add(c.image.scale()).add(c.destination).add(c.templateColor);
                h.add(int(c.interpolation));
            } else if constexpr (std::is_same_v<C, ShapeContent>) {
                h.add(c.path).add(c.fill).add(c.stroke).add(c.strokeStyle).add(c.strokePath);
            }
        },
        content);
    // What the children draw shows in the shadow cast from the node's contents.
    if (shadow && !shadowPath)
        for (const auto& c : children_) h.add(c->subtreeFingerprint());
    if (mask) h.add(mask->subtreeFingerprint());
    return h.value();
}

std::uint64_t Node::subtreeFingerprint() const {
    gfx::Hasher h;
    h.add(isHidden).add(frame.origin).add(drawingFingerprint());
    for (const auto& c : children_) h.add(c->subtreeFingerprint());
    return h.value();
}

gfx::Rect Node::drawingExtent() const {
    gfx::Rect r = bounds();
    auto include = [&r](const gfx::Rect& other) { r = r.unionWith(other); };
    if (const auto* shape = std::get_if<ShapeContent>(&content)) {
        // A stroke reaches out by half its width, and a miter join further.
        double reach =
            shape->stroke ? shape->strokeStyle.lineWidth * std::max(1.0, shape->strokeStyle.miterLimit) : 0;
        include(shape->path.boundingRect().inset(gfx::EdgeInsets::all(-reach)));
        if (shape->strokePath) include(shape->strokePath->boundingRect().inset(gfx::EdgeInsets::all(-reach)));
    } else if (const auto* text = std::get_if<TextContent>(&content)) {
        // Glyphs may overhang the layout's box (italics, accents): allow a generous margin.
        if (text->layout)
            include(gfx::Rect{text->origin, text->layout->size()}.inset(gfx::EdgeInsets::all(-8)));
    } else if (const auto* image = std::get_if<ImageContent>(&content)) {
        include(image->destination);
    }
    if (shadow && shadow->color.a > 0) include(shadowExtent());
    if (contentBlur > 0) r = r.inset(gfx::EdgeInsets::all(-(std::ceil(contentBlur * 3) + 1)));
    // Edges are antialiased into the pixels around them.
    return r.inset(gfx::EdgeInsets::all(-1));
}

}  // namespace platform::ui
