#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// Screen-size questions that layouts built in code ask, over the main screen's bounds in points
// (portrait: height is the long side).
struct DeviceModel {
    enum class Idiom { phone = 0, pad = 1 };

    double width = 0;
    double height = 0;
    Idiom idiom = Idiom::phone;

    bool isIPhoneXLike() const { return height >= 812; }
    bool biggerThan55() const { return height > 736; }
    bool biggerThan47() const { return height > 667; }
    bool isXMAX() const { return height == 896; }
    bool isPlus() const { return width == 414 && !isXMAX(); }
    bool biggerThan4() const { return width > 320; }
    bool equalOrBiggerThan47() const { return height >= 667 && idiom == Idiom::phone; }

    // The display name of a hardware identifier, or the identifier itself when unknown.
    static std::string modelNameForIdentifier(std::string_view identifier);
    // The display name of this machine's hardware identifier: the "device" text of the session start.
    static std::string deviceModelIdentifier();

    // The biometric sensor the device can use now: 0 none, 1 Touch ID, 2 Face ID (none while no
    // finger or face is enrolled).
    static int biometryType();
    // "Touch ID", "Face ID", or nothing.
    static std::optional<std::string> availableBiometric();
};

}  // namespace mirevan
