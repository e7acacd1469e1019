#pragma once

#include <span>
#include <string_view>

namespace mirevan {

// One key of the string list, as the build generated it.
struct L10nKey {
    std::string_view key;       // "app_settings_main_screen_version"
    std::string_view accessor;  // "appSettingsMainScreenVersion"
    std::string_view english;   // the default text
    int arguments;              // placeholders the text takes
};

// Every key of the list, in its order; an accessor's index into it is its position.
std::span<const L10nKey> l10nKeys();

}  // namespace mirevan
