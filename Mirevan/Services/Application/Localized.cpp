#include <Mirevan/Services/Application/Localized.h>

#include <CommonAssets/Strings.h>

#include <cctype>

namespace mirevan {

std::string localized(std::string_view key) {
    // The accessor is the key split at underscores, every later part capitalised.
    std::string accessor;
    bool capitalise = false;
    for (const char c : key) {
        if (c == '_') {
            capitalise = true;
            continue;
        }
        accessor += capitalise ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        capitalise = false;
    }
    return Strings::localized(accessor);
}

}  // namespace mirevan
