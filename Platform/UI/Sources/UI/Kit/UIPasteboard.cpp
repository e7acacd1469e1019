#include <UI/Kit/UIPasteboard.h>

#include <SDL.h>

namespace platform::ui {

namespace {
bool clipboardAvailable() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
}  // namespace

UIPasteboard& UIPasteboard::general() {
    static UIPasteboard pasteboard;
    return pasteboard;
}

std::optional<std::string> UIPasteboard::string() const {
    if (!clipboardAvailable()) return fallback_;
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string result(text);
    SDL_free(text);
    return result;
}

void UIPasteboard::setString(const std::string& text) {
    if (clipboardAvailable() && SDL_SetClipboardText(text.c_str()) == 0) return;
    fallback_ = text;
}

}  // namespace platform::ui
