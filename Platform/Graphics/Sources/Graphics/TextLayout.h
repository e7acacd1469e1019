#pragma once

#include <Graphics/AttributedString.h>
#include <Graphics/Rect.h>

#include <cstdint>
#include <memory>

namespace platform::gfx {

enum class TextAlignment { leading, center, trailing };
enum class TruncationMode { head, middle, tail };

struct TextLayoutOptions {
    Font font = Font::body();
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::leading;
    std::optional<int> lineLimit;  // absent: as many lines as needed
    TruncationMode truncation = TruncationMode::tail;
    double lineSpacing = 0;         // extra points between lines
    std::optional<double> width;    // wrap width; absent: one line per paragraph, no wrapping
    double lineHeightMultiple = 0;  // line height as a multiple of the font's; 0 keeps the font's
};

// Laid-out text, measured and drawn by Pango with the same settings, so sizes and hit tests match
// the drawing exactly. Character indices count Unicode scalars of the plain text.
class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextLayoutOptions& options);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    // The size of the laid-out lines (logical extents, line spacing included).
    Size size() const;
    int lineCount() const;
    bool isTruncated() const;
    double firstBaseline() const;
    double lastBaseline() const;
    const TextLayoutOptions& options() const;
    const AttributedString& text() const;

    // The character under `p` (layout coordinates); nothing outside the text.
    std::optional<std::size_t> characterIndex(Point p) const;
    // The character nearest to `p`, also beside or below the text (the last one there).
    std::size_t nearestCharacterIndex(Point p) const;
    // The laid-out lines' box in layout coordinates (its origin moves with the alignment).
    Rect usedRect() const;
    // The box of a character as drawn (layout coordinates).
    Rect characterRect(std::size_t index) const;
    // Custom attributes of the run that holds the character.
    const std::map<std::string, std::string>* attributesAt(std::size_t index) const;
    // Names this layout for the whole run of the process, unlike its address, which a later layout
    // can reuse: drawings made from it are cached under this name.
    std::uint64_t identity() const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
