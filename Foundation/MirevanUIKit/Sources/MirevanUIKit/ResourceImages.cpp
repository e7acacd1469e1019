#include <MirevanUIKit/ResourceImages.h>

#include <Graphics/Image.h>

#include <span>
#include <string>
#include <variant>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

std::optional<ui::UIImage> uiImage(const Resource& resource) {
    const auto& source = resource.source();
    if (const auto* file = std::get_if<Resource::Path>(&source)) {
        auto decoded = gfx::Image::load(file->path);
        if (!decoded) return std::nullopt;
        return ui::UIImage(std::move(*decoded));
    }
    if (const auto* file = std::get_if<Resource::BundleFile>(&source))
        return ui::UIImage::named(file->name, file->bundle.get());
    const auto& bytes = std::get<Resource::Bytes>(source).data.bytes();
    auto decoded = gfx::Image::decode(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    if (!decoded) return std::nullopt;
    return ui::UIImage(std::move(*decoded));
}

ui::Image image(const Resource& resource) {
    if (const auto* file = std::get_if<Resource::BundleFile>(&resource.source()))
        return ui::Image(ui::imageNamed(file->name, file->bundle.get()).value_or(gfx::Image()));
    auto made = uiImage(resource);
    return ui::Image(made ? made->image() : gfx::Image());
}

namespace {
platform::Task<ui::UIImage> loadResourceImage(Resource resource) {
    auto made = uiImage(resource);
    if (!made) throw ResourceImageLoadError();
    co_return std::move(*made);
}
}  // namespace

AsyncValue<ui::UIImage> asyncImage(const Resource& resource) {
    return AsyncValue<ui::UIImage>(resource, [resource] { return loadResourceImage(resource); });
}

ui::AnyView resizable(ui::Image image, ui::ContentMode mode) {
    return ui::AnyView(image.resizable()) | ui::aspectRatio(std::nullopt, mode);
}

std::optional<platform::URL> urlForFileName(const platform::Bundle& bundle, std::string_view fileName) {
    auto dot = fileName.rfind('.');
    if (fileName.empty() || dot == std::string_view::npos) return std::nullopt;
    return bundle.url(fileName.substr(0, dot), fileName.substr(dot + 1));
}

}  // namespace mirevan
