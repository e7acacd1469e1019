#include <Mirevan/GeneralEntities/GeneralViews/GeneratedImagesProvider.h>

#include <Mirevan/Utilities/Categories/ImageExtras.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Graphics/Painter.h>

#include <cmath>
#include <optional>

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

UIImage GeneratedImagesProvider::UIComponents::toastCheckMark() const {
    return provider.image("UIComponents-toastCheckMark", [] {
        constexpr double kWidth = 10, kHeight = 9, kScale = 3;
        Image image(static_cast<int>(kWidth * kScale), static_cast<int>(kHeight * kScale), kScale);
        platform::gfx::Painter painter(image);
        platform::gfx::Path check;
        check.moveTo({0, 5});
        check.lineTo({4, kHeight - 1});
        check.lineTo({kWidth, 1});
        platform::gfx::StrokeStyle style;
        style.lineWidth = 1;
        style.cap = platform::gfx::StrokeStyle::Cap::round;
        style.join = platform::gfx::StrokeStyle::Join::miter;
        painter.stroke(check, platform::gfx::Paint(platform::gfx::Color::hex(0x40E991)), style);
        return UIImage(image);
    });
}

UIImage GeneratedImagesProvider::UIComponents::sliderThumb() const {
    return provider.image("UIComponents-sliderThumb", [] {
        constexpr double kSide = 42, kScale = 3, kMargin = 4;
        Image image(static_cast<int>(kSide * kScale), static_cast<int>(kSide * kScale), kScale);
        platform::gfx::Painter painter(image);
        // The margin leaves room for the shadow; a knob too small for it takes the whole image.
        const platform::gfx::Rect knob =
            kSide > 2 * kMargin
                ? platform::gfx::Rect{kMargin, kMargin, kSide - 2 * kMargin, kSide - 2 * kMargin}
                : platform::gfx::Rect{0, 0, kSide, kSide};
        const auto path = platform::gfx::Path::roundedRect(knob, knob.height() * 0.5);
        painter.drawShadow(path, {platform::gfx::Color::black().opacity(0.2), 4, 0, 1});
        painter.fill(path, platform::gfx::Paint(platform::gfx::Color::white()));
        return UIImage(image);
    });
}

namespace {

std::optional<UIImage> storeAsset(const char* name) {
    return UIImage::named(name, mirevan::commonAssets());
}

UIImage storeIconFitted(const char* name, double side) {
    const auto asset = storeAsset(name);
    return aspectFitted(asset.value_or(UIImage()), {side, side});
}

// The asset at its own size from the canvas's top-left corner, at the main screen's scale.
UIImage storeIconAtCorner(const char* name, platform::gfx::Size size) {
    const double scale = mainScreenScale();
    Image canvas(int(std::lround(size.width * scale)), int(std::lround(size.height * scale)), scale);
    if (const auto asset = storeAsset(name)) {
        platform::gfx::Painter painter(canvas);
        painter.drawImage(asset->image(), {{0, 0}, asset->size()});
    }
    return UIImage(canvas);
}

}  // namespace

UIImage GeneratedImagesProvider::Store::creditAmountCoin() const {
    return provider.image("Store-creditAmountCoin", [] { return storeIconFitted("credit_coin", 16); });
}

UIImage GeneratedImagesProvider::Store::creditAmountGem() const {
    return provider.image("Store-creditAmountGem", [] { return storeIconFitted("credit_gem", 16); });
}

UIImage GeneratedImagesProvider::Store::itemPriceCoin() const {
    return provider.image("Store-itemPriceCoin", [] {
        return storeIconAtCorner("store_item_price_coin", {11, 8});
    });
}

UIImage GeneratedImagesProvider::Store::itemPriceGem() const {
    return provider.image("Store-itemPriceGem", [] {
        return storeIconAtCorner("store_item_price_gem", {11, 8});
    });
}

UIImage GeneratedImagesProvider::Store::buyButtonCoin() const {
    return provider.image("Store-buyButtonCoin", [] {
        return storeIconAtCorner("store_buy_button_coin", {16, 12});
    });
}

UIImage GeneratedImagesProvider::Store::buyButtonGem() const {
    return provider.image("Store-buyButtonGem", [] {
        return storeIconAtCorner("store_buy_button_gem", {16, 12});
    });
}

}  // namespace mirevan
