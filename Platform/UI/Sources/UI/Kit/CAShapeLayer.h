#pragma once

#include <UI/Kit/CALayer.h>

namespace platform::ui {

// Draws a path in its own coordinates: filled (black unless cleared), stroked when it has a stroke
// colour, the stroke trimmed to [strokeStart, strokeEnd] of its length.
class CAShapeLayer : public CALayer {
public:
    static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }

    const std::optional<gfx::Path>& path() const { return path_; }
    void setPath(std::optional<gfx::Path> path);
    std::optional<gfx::Color> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<gfx::Color> color);
    std::optional<gfx::Color> strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<gfx::Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    gfx::StrokeStyle::Cap lineCap() const { return lineCap_; }
    void setLineCap(gfx::StrokeStyle::Cap cap);
    gfx::StrokeStyle::Join lineJoin() const { return lineJoin_; }
    void setLineJoin(gfx::StrokeStyle::Join join);
    const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(std::vector<double> pattern);
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double fraction);
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double fraction);

    std::optional<LayerValue> value(std::string_view keyPath) const override;
    bool setValue(std::string_view keyPath, const LayerValue& value) override;

protected:
    std::shared_ptr<CALayer> clone() const override { return std::make_shared<CAShapeLayer>(*this); }
    void writeContent(Node& node) const override;

private:
    std::optional<gfx::Path> path_;
    std::optional<gfx::Color> fillColor_ = gfx::Color::black();
    std::optional<gfx::Color> strokeColor_;
    double lineWidth_ = 1;
    gfx::StrokeStyle::Cap lineCap_ = gfx::StrokeStyle::Cap::butt;
    gfx::StrokeStyle::Join lineJoin_ = gfx::StrokeStyle::Join::miter;
    std::vector<double> lineDashPattern_;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

}  // namespace platform::ui
