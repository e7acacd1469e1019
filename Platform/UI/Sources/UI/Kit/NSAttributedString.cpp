#include <UI/Kit/NSAttributedString.h>

#include <algorithm>

namespace platform::ui {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
// A lead byte of four starts a character outside the Basic Multilingual Plane: two UTF-16 units.
std::size_t unitsOf(unsigned char lead) {
    return lead >= 0xF0 ? 2 : 1;
}

std::size_t byteOffset(std::string_view s, std::size_t unit) {
    return utf16::toByte(s, unit);
}

const Attributes& noAttributes() {
    static const Attributes empty;
    return empty;
}

}  // namespace

namespace utf16 {

std::size_t length(std::string_view utf8) {
    return fromByte(utf8, utf8.size());
}

std::size_t fromByte(std::string_view utf8, std::size_t byte) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < std::min(byte, utf8.size()); ++i)
        if (!isContinuation((unsigned char)utf8[i])) units += unitsOf((unsigned char)utf8[i]);
    return units;
}

std::size_t toByte(std::string_view utf8, std::size_t unit, bool roundUp) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = (unsigned char)utf8[i];
        if (isContinuation(c)) continue;
        if (units == unit) return i;
        units += unitsOf(c);
        if (units > unit) {
            // Inside this character.
            if (!roundUp) return i;
            std::size_t next = i + 1;
            while (next < utf8.size() && isContinuation((unsigned char)utf8[next])) ++next;
            return next;
        }
    }
    return utf8.size();
}

std::size_t fromScalar(std::string_view utf8, std::size_t scalar) {
    std::size_t units = 0, scalars = 0;
    for (unsigned char c : utf8) {
        if (isContinuation(c)) continue;
        if (scalars++ == scalar) return units;
        units += unitsOf(c);
    }
    return units;
}

std::size_t toScalar(std::string_view utf8, std::size_t unit, bool roundUp) {
    std::size_t byte = toByte(utf8, unit, roundUp), scalars = 0;
    for (std::size_t i = 0; i < byte; ++i)
        if (!isContinuation((unsigned char)utf8[i])) ++scalars;
    return scalars;
}

NSRange aligned(std::string_view utf8, NSRange range) {
    std::size_t a = fromByte(utf8, toByte(utf8, range.location));
    std::size_t b = fromByte(utf8, toByte(utf8, range.end(), true));
    return {a, b - a};
}

}  // namespace utf16

NSAttributedString::NSAttributedString(std::string text, Attributes attributes) : text_(std::move(text)) {
    length_ = utf16::length(text_);
    if (length_ > 0) runs_.push_back({length_, std::move(attributes)});
}

void NSAttributedString::clamp(NSRange& range) const {
    range.location = std::min(range.location, length_);
    range.length = std::min(range.length, length_ - range.location);
    // Never half of a surrogate pair: the text is stored as UTF-8.
    range = utf16::aligned(text_, range);
}

const Attributes& NSAttributedString::attributes(std::size_t index, NSRange* effective) const {
    std::size_t start = 0;
    for (const auto& run : runs_) {
        if (index < start + run.length) {
            if (effective) *effective = {start, run.length};
            return run.attributes;
        }
        start += run.length;
    }
    if (effective) *effective = {length_, 0};
    return noAttributes();
}

const AttributeValue* NSAttributedString::attribute(const std::string& name, std::size_t index,
                                                    NSRange* effective) const {
    NSRange run;
    const auto& attrs = attributes(index, &run);
    auto it = attrs.find(name);
    if (effective) {
        // The range over which this one attribute stays the same, across runs that differ otherwise.
        const AttributeValue* value = it == attrs.end() ? nullptr : &it->second;
        auto same = [&](std::size_t i) {
            const auto& other = attributes(i);
            auto o = other.find(name);
            return value ? (o != other.end() && o->second == *value) : o == other.end();
        };
        std::size_t from = run.location, to = run.end();
        while (from > 0 && same(from - 1)) {
            attributes(from - 1, &run);
            from = run.location;
        }
        while (to < length_ && same(to)) {
            attributes(to, &run);
            to = run.end();
        }
        *effective = {from, to - from};
    }
    return it == attrs.end() ? nullptr : &it->second;
}

void NSAttributedString::enumerateAttributes(
    NSRange range, bool reverse, const std::function<void(const Attributes&, NSRange, bool&)>& body) const {
    clamp(range);
    std::vector<std::pair<NSRange, const Attributes*>> pieces;
    std::size_t start = 0;
    for (const auto& run : runs_) {
        std::size_t a = std::max(start, range.location), b = std::min(start + run.length, range.end());
        if (a < b) pieces.push_back({{a, b - a}, &run.attributes});
        start += run.length;
    }
    if (reverse) std::reverse(pieces.begin(), pieces.end());
    bool stop = false;
    for (auto& [r, attrs] : pieces) {
        body(*attrs, r, stop);
        if (stop) return;
    }
}

void NSAttributedString::enumerateAttribute(
    const std::string& name, NSRange range,
    const std::function<void(const AttributeValue*, NSRange, bool&)>& body) const {
    clamp(range);
    std::size_t i = range.location;
    bool stop = false;
    while (i < range.end() && !stop) {
        NSRange effective;
        const AttributeValue* value = attribute(name, i, &effective);
        std::size_t end = std::min(effective.end(), range.end());
        body(value, {i, end - i}, stop);
        i = end;
    }
}

NSAttributedString NSAttributedString::attributedSubstring(NSRange range) const {
    clamp(range);
    NSAttributedString out;
    std::size_t a = byteOffset(text_, range.location), b = byteOffset(text_, range.end());
    out.text_ = text_.substr(a, b - a);
    out.length_ = range.length;
    enumerateAttributes(range, false, [&](const Attributes& attrs, NSRange r, bool&) {
        out.runs_.push_back({r.length, attrs});
    });
    return out;
}

std::size_t NSAttributedString::split(std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (index == start) return i;
        if (index < start + runs_[i].length) {
            Run tail{start + runs_[i].length - index, runs_[i].attributes};
            runs_[i].length = index - start;
            runs_.insert(runs_.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
        start += runs_[i].length;
    }
    return runs_.size();
}

void NSAttributedString::coalesce() {
    std::vector<Run> out;
    for (auto& run : runs_) {
        if (run.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes)
            out.back().length += run.length;
        else
            out.push_back(std::move(run));
    }
    runs_ = std::move(out);
}

void NSAttributedString::setAttributes(const Attributes& attributes, NSRange range) {
    clamp(range);
    if (range.length == 0) return;
    std::size_t first = split(range.location), last = split(range.end());
    for (std::size_t i = first; i < last; ++i) runs_[i].attributes = attributes;
    coalesce();
}

void NSAttributedString::addAttribute(const std::string& name, AttributeValue value, NSRange range) {
    addAttributes({{name, std::move(value)}}, range);
}

void NSAttributedString::addAttributes(const Attributes& attributes, NSRange range) {
    clamp(range);
    if (range.length == 0) return;
    std::size_t first = split(range.location), last = split(range.end());
    for (std::size_t i = first; i < last; ++i)
        for (auto& [k, v] : attributes) runs_[i].attributes[k] = v;
    coalesce();
}

void NSAttributedString::removeAttribute(const std::string& name, NSRange range) {
    clamp(range);
    if (range.length == 0) return;
    std::size_t first = split(range.location), last = split(range.end());
    for (std::size_t i = first; i < last; ++i) runs_[i].attributes.erase(name);
    coalesce();
}

void NSAttributedString::replaceCharacters(NSRange range, const std::string& text) {
    clamp(range);
    Attributes style =
        length_ == 0
            ? Attributes{}
            : attributes(range.length > 0 || range.location == 0 ? range.location : range.location - 1);
    if (range.location == length_ && length_ > 0) style = attributes(length_ - 1);
    replaceCharacters(range, NSAttributedString(text, style));
}

void NSAttributedString::replaceCharacters(NSRange range, const NSAttributedString& text) {
    clamp(range);
    std::size_t a = byteOffset(text_, range.location), b = byteOffset(text_, range.end());
    text_.replace(a, b - a, text.text_);
    std::size_t first = split(range.location), last = split(range.end());
    runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(last));
    runs_.insert(runs_.begin() + std::ptrdiff_t(first), text.runs_.begin(), text.runs_.end());
    length_ = length_ - range.length + text.length_;
    coalesce();
}

gfx::AttributedString NSAttributedString::graphicsText() const {
    gfx::AttributedString out;
    std::size_t start = 0;
    for (const auto& run : runs_) {
        gfx::AttributedString::Run r;
        std::size_t a = byteOffset(text_, start), b = byteOffset(text_, start + run.length);
        r.text = text_.substr(a, b - a);
        for (const auto& [name, value] : run.attributes) {
            if (name == NSAttributedStringKey::font) {
                if (auto* f = std::get_if<gfx::Font>(&value)) r.font = *f;
            } else if (name == NSAttributedStringKey::foregroundColor) {
                if (auto* c = std::get_if<gfx::Color>(&value)) r.color = *c;
            } else if (name == NSAttributedStringKey::underlineStyle) {
                if (auto* d = std::get_if<double>(&value)) r.underline = *d != 0;
            } else if (name == NSAttributedStringKey::strikethroughStyle) {
                if (auto* d = std::get_if<double>(&value)) r.strikethrough = *d != 0;
            } else if (name == NSAttributedStringKey::kern) {
                if (auto* d = std::get_if<double>(&value)) r.kerning = *d;
            } else if (name != NSAttributedStringKey::paragraphStyle) {
                std::string carried;
                if (auto* s = std::get_if<std::string>(&value))
                    carried = *s;
                else if (auto* u = std::get_if<URL>(&value))
                    carried = u->absoluteString();
                r.attributes[name] = carried;
            }
        }
        out.runs.push_back(std::move(r));
        start += run.length;
    }
    return out;
}

std::optional<NSParagraphStyle> NSAttributedString::paragraphStyle() const {
    if (length_ == 0) return std::nullopt;
    if (auto* v = attribute(NSAttributedStringKey::paragraphStyle, 0))
        if (auto* p = std::get_if<NSParagraphStyle>(v)) return *p;
    return std::nullopt;
}

gfx::TextLayoutOptions textLayoutOptions(const NSAttributedString& text, gfx::Font defaultFont,
                                         gfx::Color defaultColor, std::optional<double> width,
                                         int numberOfLines, NSLineBreakMode lineBreakMode) {
    gfx::TextLayoutOptions o;
    o.font = defaultFont;
    o.color = defaultColor;
    o.width = width;
    if (numberOfLines > 0) o.lineLimit = numberOfLines;
    auto style = text.paragraphStyle().value_or(NSParagraphStyle{});
    switch (style.alignment) {
        case NSTextAlignment::center:
            o.alignment = gfx::TextAlignment::center;
            break;
        case NSTextAlignment::right:
            o.alignment = gfx::TextAlignment::trailing;
            break;
        default:
            o.alignment = gfx::TextAlignment::leading;
            break;
    }
    o.lineSpacing = style.lineSpacing;
    o.lineHeightMultiple = style.lineHeightMultiple;
    switch (lineBreakMode) {
        case NSLineBreakMode::byTruncatingHead:
            o.truncation = gfx::TruncationMode::head;
            break;
        case NSLineBreakMode::byTruncatingMiddle:
            o.truncation = gfx::TruncationMode::middle;
            break;
        default:
            o.truncation = gfx::TruncationMode::tail;
            break;
    }
    return o;
}

// --- layout manager

NSLayoutManager::NSLayoutManager(const NSTextStorage& storage, const NSTextContainer& container,
                                 gfx::Font defaultFont)
    : text_(storage.string()), padding_(container.lineFragmentPadding), length_(storage.length()) {
    double width = std::max(0.0, container.size.width - 2 * padding_);
    auto options = textLayoutOptions(storage, defaultFont, gfx::Color::black(), width,
                                     container.maximumNumberOfLines, container.lineBreakMode);
    layout_ = std::make_shared<gfx::TextLayout>(storage.graphicsText(), options);
}

gfx::Rect NSLayoutManager::usedRect() const {
    gfx::Rect r = layout_->usedRect();
    return {r.minX() + padding_, r.minY(), r.width(), r.height()};
}

// The layout counts Unicode scalars; the storage's indices are UTF-16 code units.
std::size_t NSLayoutManager::characterIndex(gfx::Point p) const {
    if (length_ == 0) return 0;
    std::size_t scalars = utf16::toScalar(text_, length_);
    std::size_t scalar = std::min(layout_->nearestCharacterIndex({p.x - padding_, p.y}), scalars - 1);
    return utf16::fromScalar(text_, scalar);
}

gfx::Rect NSLayoutManager::boundingRect(NSRange range) const {
    range.location = std::min(range.location, length_);
    range.length = std::min(range.length, length_ - range.location);
    std::size_t first = utf16::toScalar(text_, range.location),
                last = utf16::toScalar(text_, range.end(), true);
    std::optional<gfx::Rect> box;
    for (std::size_t i = first; i < last; ++i) {
        gfx::Rect r = layout_->characterRect(i);
        r = r.offsetBy(padding_, 0);
        box = box ? box->unionWith(r) : r;
    }
    return box.value_or(gfx::Rect{});
}

}  // namespace platform::ui
