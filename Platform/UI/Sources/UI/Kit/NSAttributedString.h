#pragma once

#include <Core/URL.h>

#include <Graphics/AttributedString.h>
#include <Graphics/TextLayout.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::ui {

// A range of characters, counted in UTF-16 code units (a character outside the Basic Multilingual
// Plane, such as most emoji, counts two; a combining mark counts on its own).
struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool contains(std::size_t i) const { return i >= location && i < end(); }
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

// Offsets of UTF-8 text in UTF-16 code units, and back. An offset that falls inside a surrogate
// pair (or a UTF-8 sequence) goes to that character's start, or to its end when rounding up.
namespace utf16 {
std::size_t length(std::string_view utf8);
std::size_t fromByte(std::string_view utf8, std::size_t byte);
std::size_t toByte(std::string_view utf8, std::size_t unit, bool roundUp = false);
// Between code units and Unicode scalars (what the text layout counts).
std::size_t fromScalar(std::string_view utf8, std::size_t scalar);
std::size_t toScalar(std::string_view utf8, std::size_t unit, bool roundUp = false);
// A range widened to whole characters: never half of a surrogate pair.
NSRange aligned(std::string_view utf8, NSRange range);
}  // namespace utf16

enum class NSTextAlignment { left, center, right, justified, natural };
enum class NSLineBreakMode {
    byWordWrapping,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle
};

struct NSParagraphStyle {
    NSTextAlignment alignment = NSTextAlignment::natural;
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double lineHeightMultiple = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::byWordWrapping;
    friend bool operator==(const NSParagraphStyle&, const NSParagraphStyle&) = default;
};

enum class NSUnderlineStyle { none = 0, single = 1, thick = 2, doubled = 9 };

// The placeholder value of a mark whose presence is what counts.
struct NSNull {
    friend bool operator==(NSNull, NSNull) { return true; }
};

using AttributeValue =
    std::variant<NSNull, std::string, double, gfx::Font, gfx::Color, NSParagraphStyle, URL>;
using Attributes = std::map<std::string, AttributeValue>;

// The attribute names the text system draws; any other name is the caller's own.
namespace NSAttributedStringKey {
inline const std::string font = "NSFont";                      // gfx::Font
inline const std::string foregroundColor = "NSColor";          // gfx::Color
inline const std::string paragraphStyle = "NSParagraphStyle";  // NSParagraphStyle
inline const std::string underlineStyle = "NSUnderline";       // double (an NSUnderlineStyle)
inline const std::string strikethroughStyle = "NSStrikethrough";
inline const std::string kern = "NSKern";  // double, points
inline const std::string link = "NSLink";  // URL or string
}  // namespace NSAttributedStringKey

// Text with attributes over ranges of it. A value type; the mutating members make it the mutable
// kind as well (NSMutableAttributedString).
class NSAttributedString {
public:
    NSAttributedString() = default;
    NSAttributedString(std::string text, Attributes attributes = {});  // NOLINT: plain text converts

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }

    // The attributes of a character and the range over which they stay the same.
    const Attributes& attributes(std::size_t index, NSRange* effectiveRange = nullptr) const;
    const AttributeValue* attribute(const std::string& name, std::size_t index,
                                    NSRange* effectiveRange = nullptr) const;
    // Each stretch of equal attributes within `range`, in order or reversed; set `stop` to end early.
    void enumerateAttributes(NSRange range, bool reverse,
                             const std::function<void(const Attributes&, NSRange, bool& stop)>& body) const;
    void enumerateAttribute(
        const std::string& name, NSRange range,
        const std::function<void(const AttributeValue*, NSRange, bool& stop)>& body) const;
    NSAttributedString attributedSubstring(NSRange range) const;

    void setAttributes(const Attributes& attributes, NSRange range);
    void addAttribute(const std::string& name, AttributeValue value, NSRange range);
    void addAttributes(const Attributes& attributes, NSRange range);
    void removeAttribute(const std::string& name, NSRange range);
    // The new text takes the attributes of the first replaced character (or the one before).
    void replaceCharacters(NSRange range, const std::string& text);
    void replaceCharacters(NSRange range, const NSAttributedString& text);
    void append(const NSAttributedString& text) { replaceCharacters({length_, 0}, text); }
    void insert(const NSAttributedString& text, std::size_t at) { replaceCharacters({at, 0}, text); }
    void deleteCharacters(NSRange range) { replaceCharacters(range, NSAttributedString()); }

    // The text as drawing runs: fonts, colours, underline, strike-through, kerning; every other
    // attribute is carried as text (a URL as its string, a mark as empty).
    gfx::AttributedString graphicsText() const;
    // The paragraph style of the first character, if any.
    std::optional<NSParagraphStyle> paragraphStyle() const;

    friend bool operator==(const NSAttributedString&, const NSAttributedString&) = default;

private:
    struct Run {
        std::size_t length;
        Attributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };
    // Splits runs so that a boundary falls at `index`; returns the run starting there.
    std::size_t split(std::size_t index);
    void coalesce();
    void clamp(NSRange& range) const;

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

using NSMutableAttributedString = NSAttributedString;
using NSTextStorage = NSAttributedString;

// Where text is laid out: a size, the padding at both ends of each line, a line limit (0: none).
struct NSTextContainer {
    gfx::Size size;
    double lineFragmentPadding = 5;
    int maximumNumberOfLines = 0;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::byWordWrapping;
};

// Lays out text storage in a container with the text layout that labels draw with, so positions
// found here are where the label draws. One glyph per character.
class NSLayoutManager {
public:
    NSLayoutManager(const NSTextStorage& storage, const NSTextContainer& container,
                    gfx::Font defaultFont = gfx::Font::body());

    // The box the laid-out lines take in the container.
    gfx::Rect usedRect() const;
    // The character (glyph) nearest to a point of the container; the last one beside or below the
    // text. Indices are those of the storage (UTF-16 code units); a glyph's index is its character's.
    std::size_t characterIndex(gfx::Point p) const;
    std::size_t glyphIndex(gfx::Point p) const { return characterIndex(p); }
    // The box of a range of glyphs as drawn (the union of their boxes).
    gfx::Rect boundingRect(NSRange glyphRange) const;
    std::size_t numberOfGlyphs() const { return length_; }
    const gfx::TextLayout& layout() const { return *layout_; }

private:
    std::shared_ptr<gfx::TextLayout> layout_;
    std::string text_;
    double padding_;
    std::size_t length_;
};

// The layout options that draw an attributed text the way its paragraph style asks.
gfx::TextLayoutOptions textLayoutOptions(const NSAttributedString& text, gfx::Font defaultFont,
                                         gfx::Color defaultColor, std::optional<double> width,
                                         int numberOfLines, NSLineBreakMode lineBreakMode);

}  // namespace platform::ui
