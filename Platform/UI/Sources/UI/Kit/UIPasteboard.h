#pragma once

#include <optional>
#include <string>

namespace platform::ui {

// The system clipboard (SDL's). Where no video subsystem can start, a clipboard of this process
// stands in, so copying still works within the app. Main thread only.
class UIPasteboard {
public:
    static UIPasteboard& general();

    // The text on the clipboard; none when it holds no text.
    std::optional<std::string> string() const;
    void setString(const std::string& text);

private:
    UIPasteboard() = default;
    std::optional<std::string> fallback_;
};

}  // namespace platform::ui
