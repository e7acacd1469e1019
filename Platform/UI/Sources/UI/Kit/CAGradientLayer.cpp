#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/CAShapeLayer.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

void CAGradientLayer::setColors(decltype(colors_) value) {
    changeProperty(colors_, std::move(value), "colors");
}

void CAGradientLayer::setLocations(decltype(locations_) value) {
    changeProperty(locations_, std::move(value), "locations");
}

void CAGradientLayer::setStartPoint(decltype(startPoint_) value) {
    changeProperty(startPoint_, std::move(value), "startPoint");
}

void CAGradientLayer::setEndPoint(decltype(endPoint_) value) {
    changeProperty(endPoint_, std::move(value), "endPoint");
}

void CAGradientLayer::setType(decltype(type_) value) {
    changeProperty(type_, std::move(value), "type");
}

void CAShapeLayer::setPath(decltype(path_) value) {
    changeProperty(path_, std::move(value), "path");
}

void CAShapeLayer::setFillColor(decltype(fillColor_) value) {
    changeProperty(fillColor_, std::move(value), "fillColor");
}

void CAShapeLayer::setStrokeColor(decltype(strokeColor_) value) {
    changeProperty(strokeColor_, std::move(value), "strokeColor");
}

void CAShapeLayer::setLineWidth(decltype(lineWidth_) value) {
    changeProperty(lineWidth_, std::move(value), "lineWidth");
}

void CAShapeLayer::setLineCap(decltype(lineCap_) value) {
    changeProperty(lineCap_, std::move(value), "lineCap");
}

void CAShapeLayer::setLineJoin(decltype(lineJoin_) value) {
    changeProperty(lineJoin_, std::move(value), "lineJoin");
}

void CAShapeLayer::setLineDashPattern(decltype(lineDashPattern_) value) {
    changeProperty(lineDashPattern_, std::move(value), "lineDashPattern");
}

void CAShapeLayer::setStrokeStart(decltype(strokeStart_) value) {
    changeProperty(strokeStart_, std::move(value), "strokeStart");
}

void CAShapeLayer::setStrokeEnd(decltype(strokeEnd_) value) {
    changeProperty(strokeEnd_, std::move(value), "strokeEnd");
}

// --- gradient

std::optional<LayerValue> CAGradientLayer::value(std::string_view key) const {
    if (key == "colors") return colors_;
    if (key == "locations") {
        if (locations_) return *locations_;
        std::vector<double> even;
        for (std::size_t i = 0; i < colors_.size(); ++i)
            even.push_back(colors_.size() > 1 ? double(i) / double(colors_.size() - 1) : 0);
        return even;
    }
    if (key == "startPoint") return startPoint_;
    if (key == "endPoint") return endPoint_;
    return CALayer::value(key);
}

bool CAGradientLayer::setValue(std::string_view key, const LayerValue& v) {
    if (auto* c = std::get_if<std::vector<gfx::Color>>(&v); c && key == "colors") return colors_ = *c, true;
    if (auto* l = std::get_if<std::vector<double>>(&v); l && key == "locations") return locations_ = *l, true;
    if (auto* p = std::get_if<gfx::Point>(&v)) {
        if (key == "startPoint") return startPoint_ = *p, true;
        if (key == "endPoint") return endPoint_ = *p, true;
    }
    return CALayer::setValue(key, v);
}

void CAGradientLayer::writeContent(Node& node) const {
    if (colors_.empty()) {
        CALayer::writeContent(node);
        return;
    }
    std::vector<gfx::GradientStop> stops;
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        double at = locations_ && i < locations_->size() ? (*locations_)[i]
                    : colors_.size() > 1                 ? double(i) / double(colors_.size() - 1)
                                                         : 0;
        stops.push_back({colors_[i], at});
    }
    gfx::Gradient gradient(std::move(stops));
    gfx::Paint paint;
    gfx::Rect b{0, 0, bounds().width(), bounds().height()};
    if (type_ == Type::radial) {
        // The end point's distance from the start, in the bounds, is the radius.
        gfx::Point c{startPoint_.x * b.width(), startPoint_.y * b.height()},
            e{endPoint_.x * b.width(), endPoint_.y * b.height()};
        paint = gfx::RadialGradient{gradient, startPoint_, 0, c.distance(e)};
    } else {
        paint = gfx::LinearGradient{gradient, startPoint_, endPoint_};
    }
    ShapeContent fill;
    fill.path = gfx::Path::roundedRect(b, node.cornerRadii, node.cornerStyle);
    fill.fill = paint;
    node.content = std::move(fill);
}

// --- shape

std::optional<LayerValue> CAShapeLayer::value(std::string_view key) const {
    if (key == "path") return path_.value_or(gfx::Path{});
    if (key == "fillColor") return fillColor_.value_or(gfx::Color::clear());
    if (key == "strokeColor") return strokeColor_.value_or(gfx::Color::clear());
    if (key == "lineWidth") return lineWidth_;
    if (key == "strokeStart") return strokeStart_;
    if (key == "strokeEnd") return strokeEnd_;
    return CALayer::value(key);
}

bool CAShapeLayer::setValue(std::string_view key, const LayerValue& v) {
    if (auto* p = std::get_if<gfx::Path>(&v); p && key == "path") return path_ = *p, true;
    if (auto* c = std::get_if<gfx::Color>(&v)) {
        if (key == "fillColor") return fillColor_ = *c, true;
        if (key == "strokeColor") return strokeColor_ = *c, true;
    }
    if (auto* x = std::get_if<double>(&v)) {
        if (key == "lineWidth") return lineWidth_ = *x, true;
        if (key == "strokeStart") return strokeStart_ = *x, true;
        if (key == "strokeEnd") return strokeEnd_ = *x, true;
    }
    return CALayer::setValue(key, v);
}

void CAShapeLayer::writeContent(Node& node) const {
    if (!path_ || path_->isEmpty()) {
        CALayer::writeContent(node);
        return;
    }
    ShapeContent shape;
    // The path is in the layer's coordinates; the node draws from its bounds' origin.
    shape.path =
        bounds().origin == gfx::Point{}
            ? *path_
            : path_->transformed(gfx::AffineTransform::translation(-bounds().minX(), -bounds().minY()));
    if (fillColor_ && fillColor_->a > 0) shape.fill = gfx::Paint(*fillColor_);
    if (strokeColor_ && strokeColor_->a > 0 && lineWidth_ > 0 && strokeEnd_ > strokeStart_) {
        shape.stroke = gfx::Paint(*strokeColor_);
        shape.strokeStyle.lineWidth = lineWidth_;
        shape.strokeStyle.cap = lineCap_;
        shape.strokeStyle.join = lineJoin_;
        shape.strokeStyle.dash = lineDashPattern_;
        if (strokeStart_ > 0 || strokeEnd_ < 1)
            shape.strokePath = shape.path.trimmed(strokeStart_, strokeEnd_);
    }
    node.content = shape;
}

}  // namespace platform::ui
