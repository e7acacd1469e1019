#include <MirevanUIKit/LayoutType.h>

#include <array>

namespace mirevan {

LayoutType layoutType(platform::gfx::Size size) {
    if (size.height >= 812) return LayoutType::regular;
    if (size.width <= 320) return LayoutType::small;
    return LayoutType::compact;
}

LayoutType layoutType(const platform::ui::UIScreen& screen) {
    return layoutType(screen.bounds().size);
}

platform::ui::Modifier layoutType(LayoutType type) {
    return platform::ui::environment<LayoutTypeKey>(type);
}

namespace {
struct Device {
    PreviewDeviceType type;
    std::string_view rawValue;
    platform::gfx::Size size;
};
constexpr std::array<Device, 6> kDevices{{
    {PreviewDeviceType::iPhone12ProMax, "iPhone 12 Pro Max", {428, 926}},
    {PreviewDeviceType::iPhone12, "iPhone 12", {390, 844}},
    {PreviewDeviceType::iPhone11, "iPhone 11", {414, 896}},
    {PreviewDeviceType::iPhoneSE, "iPhone SE (2nd generation)", {375, 667}},
    {PreviewDeviceType::iPhone8Plus, "iPhone 8 Plus", {414, 736}},
    {PreviewDeviceType::iPhoneX, "iPhoneX", {375, 812}},
}};
}  // namespace

std::string_view rawValue(PreviewDeviceType device) {
    return kDevices[std::size_t(device)].rawValue;
}

std::optional<PreviewDeviceType> previewDeviceType(std::string_view text) {
    for (const auto& d : kDevices)
        if (d.rawValue == text) return d.type;
    return std::nullopt;
}

platform::gfx::Size previewSize(PreviewDeviceType device) {
    return kDevices[std::size_t(device)].size;
}

}  // namespace mirevan
