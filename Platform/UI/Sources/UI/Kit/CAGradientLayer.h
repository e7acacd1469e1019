#pragma once

#include <UI/Kit/CALayer.h>

namespace platform::ui {

// Fills its bounds (with the corner radius) with a gradient over its background colour: colours at
// locations (evenly spread when unset) from a start to an end unit point of the bounds.
class CAGradientLayer : public CALayer {
public:
    enum class Type { axial, radial };
    static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }

    const std::vector<gfx::Color>& colors() const { return colors_; }
    void setColors(std::vector<gfx::Color> colors);
    const std::optional<std::vector<double>>& locations() const { return locations_; }
    void setLocations(std::optional<std::vector<double>> locations);
    gfx::Point startPoint() const { return startPoint_; }
    void setStartPoint(gfx::Point p);
    gfx::Point endPoint() const { return endPoint_; }
    void setEndPoint(gfx::Point p);
    Type type() const { return type_; }
    void setType(Type type);

    std::optional<LayerValue> value(std::string_view keyPath) const override;
    bool setValue(std::string_view keyPath, const LayerValue& value) override;

protected:
    std::shared_ptr<CALayer> clone() const override { return std::make_shared<CAGradientLayer>(*this); }
    void writeContent(Node& node) const override;

private:
    std::vector<gfx::Color> colors_;
    std::optional<std::vector<double>> locations_;
    gfx::Point startPoint_{0.5, 0};
    gfx::Point endPoint_{0.5, 1};
    Type type_ = Type::axial;
};

}  // namespace platform::ui
