#pragma once

#include <UI/Primitive.h>

#include <Graphics/Image.h>

#include <optional>
#include <string_view>

namespace platform {
class Bundle;
}

namespace platform::ui {

// The bundle's image named `name`: "<name>@2x.png" at scale 2, else "<name>.png" at scale 1; none when
// the bundle has neither or the file does not decode.
std::optional<gfx::Image> imageNamed(std::string_view name, const Bundle& bundle);

enum class ImageRenderingMode { original, template_ };

// A bitmap as a view. At its own size in points unless resizable, when it takes the space offered.
// In template mode its coverage is drawn in the foreground colour.
class Image final : public Primitive {
public:
    explicit Image(gfx::Image image) : image_(std::move(image)) {}
    // The bundle's image named `name` (`imageNamed`); an empty image, drawing nothing, when it has none.
    static Image named(std::string_view name, const Bundle& bundle) {
        return Image(imageNamed(name, bundle).value_or(gfx::Image()));
    }

    Image resizable() const {
        Image copy = *this;
        copy.resizable_ = true;
        return copy;
    }
    Image renderingMode(ImageRenderingMode mode) const {
        Image copy = *this;
        copy.mode_ = mode;
        return copy;
    }
    Image interpolation(gfx::ImageInterpolation i) const {
        Image copy = *this;
        copy.interpolation_ = i;
        return copy;
    }
    const gfx::Image& image() const { return image_; }

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect&, ProposedSize, Element&) const override {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;

private:
    gfx::Image image_;
    bool resizable_ = false;
    ImageRenderingMode mode_ = ImageRenderingMode::original;
    gfx::ImageInterpolation interpolation_ = gfx::ImageInterpolation::high;
};

}  // namespace platform::ui
