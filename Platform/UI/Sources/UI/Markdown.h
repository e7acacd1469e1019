#pragma once

#include <Runtime/Error.h>

#include <Graphics/AttributedString.h>

#include <string_view>

namespace platform::ui {

// Run attributes that inline Markdown leaves on text. A text view draws emphasis and strong runs in
// its font made italic or bold, and link runs in the tint colour; a tap on a link hands its address
// to the environment's open-URL action.
inline constexpr const char* kLinkAttribute = "link";
inline constexpr const char* kEmphasisAttribute = "markdown.emphasis";
inline constexpr const char* kStrongAttribute = "markdown.strong";
inline constexpr const char* kCodeAttribute = "markdown.code";

class MarkdownError : public Error {
public:
    using Error::Error;
};

// Parses CommonMark into an attributed string: inline emphasis, strong, code and links are kept as
// attributes; blocks become lines (paragraphs and headings separated by a line break, soft breaks a
// space). Throws MarkdownError for a link whose destination is not an absolute address.
gfx::AttributedString markdownAttributedString(std::string_view markdown);

}  // namespace platform::ui
