#include <ChatUI/Bundle+ChatUI.h>

namespace mirevan::ChatUI {

namespace fs = std::filesystem;

const platform::Bundle& bundle() {
    static const platform::Bundle found = [] {
        constexpr const char* name = "ChatUI_ChatUI.bundle";
        const fs::path& resources = platform::Bundle::main().resourcePath();
        std::error_code ec;
        if (fs::is_directory(resources / name, ec)) return platform::Bundle(resources / name, {});
        if (auto folder = detail::packageResourceFolder(); folder && fs::is_directory(*folder / name, ec))
            return platform::Bundle(*folder / name, {});
        return platform::Bundle(resources / name, {});
    }();
    return found;
}

}  // namespace mirevan::ChatUI
