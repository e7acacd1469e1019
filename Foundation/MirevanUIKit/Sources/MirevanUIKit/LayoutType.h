#pragma once

#include <Graphics/Size.h>
#include <UI/Kit/UIScreen.h>
#include <UI/Modifiers.h>

#include <optional>
#include <string_view>

namespace mirevan {

// The device's size class: tall screens, shorter ones, and short narrow ones.
enum class LayoutType { regular, compact, small };

// Regular from 812 points high; below that small up to 320 points wide, compact otherwise.
LayoutType layoutType(platform::gfx::Size screenSize);
LayoutType layoutType(const platform::ui::UIScreen& screen);

struct LayoutTypeKey {
    using Value = LayoutType;
    static Value defaultValue() { return LayoutType::regular; }
};

// Sets the layout type for the subtree.
platform::ui::Modifier layoutType(LayoutType type);

// Phone models and their screens in points, for showing a view at several sizes.
enum class PreviewDeviceType { iPhone12ProMax, iPhone12, iPhone11, iPhoneSE, iPhone8Plus, iPhoneX };
std::string_view rawValue(PreviewDeviceType device);
std::optional<PreviewDeviceType> previewDeviceType(std::string_view rawValue);
platform::gfx::Size previewSize(PreviewDeviceType device);

}  // namespace mirevan
