#include <Mirevan/GeneralEntities/GeneralViews/GeneratedImagesProvider.h>

#include <Graphics/Painter.h>

namespace mirevan {

using platform::gfx::Image;
using platform::ui::UIImage;

GeneratedImagesProvider& GeneratedImagesProvider::shared() {
    static GeneratedImagesProvider provider;
    return provider;
}

GeneratedImagesProvider::GeneratedImagesProvider() {
    imageCache_.setCountLimit(20);
}

UIImage GeneratedImagesProvider::image(const std::string& key, const std::function<UIImage()>& draw) {
    if (auto cached = imageCache_.object(key)) return *cached;
    auto drawn = draw();
    imageCache_.setObject(drawn, key);
    return drawn;
}

UIImage GeneratedImagesProvider::UIComponents::closeButtonCross() const {
    return provider.image("UIComponents-closeButtonCross", [] {
        constexpr double kSide = 11, kScale = 3, kStroke = 2;
        Image image(static_cast<int>(kSide * kScale), static_cast<int>(kSide * kScale), kScale);
        platform::gfx::Painter painter(image);
        platform::gfx::Path cross;
        const double a = kStroke / 2, b = kSide - kStroke / 2;
        cross.moveTo({a, a});
        cross.lineTo({b, b});
        cross.moveTo({b, a});
        cross.lineTo({a, b});
        platform::gfx::StrokeStyle style;
        style.lineWidth = kStroke;
        style.cap = platform::gfx::StrokeStyle::Cap::round;
        painter.stroke(cross, platform::gfx::Paint(platform::gfx::Color::black()), style);
        return UIImage(image, UIImage::RenderingMode::alwaysTemplate);
    });
}

}  // namespace mirevan
