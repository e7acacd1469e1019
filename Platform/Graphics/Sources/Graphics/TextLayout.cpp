#include <Graphics/TextLayout.h>

#include <Graphics/Internal/PangoSupport.h>
#include <Graphics/Internal/TextLayoutImpl.h>

#include <atomic>
#include <cmath>

namespace platform::gfx {

namespace {

std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of the character at `index` (the end when beyond).
int byteOffset(const std::string& utf8, std::size_t index) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (n == index) return int(i);
            ++n;
        }
    }
    return int(utf8.size());
}

guint16 channel16(double v) {
    return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

void insert(PangoAttrList* list, PangoAttribute* a, int start, int end) {
    a->start_index = guint(start);
    a->end_index = guint(end);
    pango_attr_list_insert(list, a);
}

double toPoints(int units) {
    return double(units) / PANGO_SCALE;
}

Rect toRect(const PangoRectangle& r) {
    return {toPoints(r.x), toPoints(r.y), toPoints(r.width), toPoints(r.height)};
}

}  // namespace

TextLayout::TextLayout(const AttributedString& text, const TextLayoutOptions& options)
    : impl_(std::make_unique<Impl>()) {
    auto& d = *impl_;
    static std::atomic<std::uint64_t> lastId{0};
    d.id = ++lastId;
    d.text = text;
    d.options = options;
    d.layout = pango_layout_new(internal::pangoContext());

    PangoFontDescription* base = internal::newFontDescription(options.font);
    pango_layout_set_font_description(d.layout, base);
    pango_font_description_free(base);

    PangoAttrList* attrs = pango_attr_list_new();
    int byte = 0;
    std::size_t chars = 0;
    for (const auto& run : text.runs) {
        int end = byte + int(run.text.size());
        d.runStarts.push_back(chars);
        if (run.font) {
            PangoFontDescription* fd = internal::newFontDescription(*run.font);
            insert(attrs, pango_attr_font_desc_new(fd), byte, end);
            pango_font_description_free(fd);
        }
        if (run.color) {
            insert(attrs,
                   pango_attr_foreground_new(channel16(run.color->r), channel16(run.color->g),
                                             channel16(run.color->b)),
                   byte, end);
            insert(attrs, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(run.color->a))),
                   byte, end);
        }
        if (run.underline) insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), byte, end);
        if (run.strikethrough) insert(attrs, pango_attr_strikethrough_new(TRUE), byte, end);
        if (run.kerning != 0)
            insert(attrs, pango_attr_letter_spacing_new(int(run.kerning * PANGO_SCALE)), byte, end);
        d.plain += run.text;
        byte = end;
        chars += characterCount(run.text);
    }
    pango_layout_set_text(d.layout, d.plain.c_str(), int(d.plain.size()));
    pango_layout_set_attributes(d.layout, attrs);
    pango_attr_list_unref(attrs);

    if (options.width) {
        pango_layout_set_width(d.layout, int(std::max(0.0, *options.width) * PANGO_SCALE));
        pango_layout_set_wrap(d.layout, PANGO_WRAP_WORD_CHAR);
    }
    switch (options.alignment) {
        case TextAlignment::leading:
            pango_layout_set_alignment(d.layout, PANGO_ALIGN_LEFT);
            break;
        case TextAlignment::center:
            pango_layout_set_alignment(d.layout, PANGO_ALIGN_CENTER);
            break;
        case TextAlignment::trailing:
            pango_layout_set_alignment(d.layout, PANGO_ALIGN_RIGHT);
            break;
    }
    pango_layout_set_spacing(d.layout, int(options.lineSpacing * PANGO_SCALE));
    if (options.lineHeightMultiple > 0)
        pango_layout_set_line_spacing(d.layout, float(options.lineHeightMultiple));
    if (options.lineLimit && *options.lineLimit > 0) {
        pango_layout_set_height(d.layout, -*options.lineLimit);
        PangoEllipsizeMode mode = options.truncation == TruncationMode::head     ? PANGO_ELLIPSIZE_START
                                  : options.truncation == TruncationMode::middle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                 : PANGO_ELLIPSIZE_END;
        // Without a width Pango cannot ellipsize; give it an unbounded one so the line limit still holds.
        if (!options.width) pango_layout_set_width(d.layout, -1);
        pango_layout_set_ellipsize(d.layout, mode);
        if (*options.lineLimit == 1 && !options.width)
            pango_layout_set_ellipsize(d.layout, PANGO_ELLIPSIZE_NONE);
    }
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

Size TextLayout::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(impl_->layout, nullptr, &logical);
    return {toPoints(logical.width), toPoints(logical.height)};
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(impl_->layout);
}

bool TextLayout::isTruncated() const {
    if (pango_layout_is_ellipsized(impl_->layout)) return true;
    if (!impl_->options.lineLimit) return false;
    // Lines cut by the limit without an ellipsis (no width given): compare the text shown.
    PangoLayoutLine* last = pango_layout_get_line_readonly(impl_->layout, lineCount() - 1);
    return last && std::size_t(last->start_index + last->length) < impl_->plain.size();
}

double TextLayout::firstBaseline() const {
    return toPoints(pango_layout_get_baseline(impl_->layout));
}

double TextLayout::lastBaseline() const {
    PangoLayoutIter* it = pango_layout_get_iter(impl_->layout);
    int baseline = pango_layout_iter_get_baseline(it);
    while (pango_layout_iter_next_line(it)) baseline = pango_layout_iter_get_baseline(it);
    pango_layout_iter_free(it);
    return toPoints(baseline);
}

const TextLayoutOptions& TextLayout::options() const {
    return impl_->options;
}
const AttributedString& TextLayout::text() const {
    return impl_->text;
}

std::optional<std::size_t> TextLayout::characterIndex(Point p) const {
    Size s = size();
    if (p.x < 0 || p.y < 0 || p.y >= s.height) return std::nullopt;
    int index = 0, trailing = 0;
    bool inside = pango_layout_xy_to_index(impl_->layout, int(p.x * PANGO_SCALE), int(p.y * PANGO_SCALE),
                                           &index, &trailing);
    if (!inside) return std::nullopt;
    return characterCount(std::string_view(impl_->plain).substr(0, std::size_t(index)));
}

std::size_t TextLayout::nearestCharacterIndex(Point p) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(impl_->layout, int(p.x * PANGO_SCALE), int(p.y * PANGO_SCALE), &index,
                             &trailing);
    return characterCount(std::string_view(impl_->plain).substr(0, std::size_t(index)));
}

Rect TextLayout::usedRect() const {
    PangoRectangle logical;
    pango_layout_get_extents(impl_->layout, nullptr, &logical);
    return toRect(logical);
}

Rect TextLayout::characterRect(std::size_t index) const {
    PangoRectangle r;
    pango_layout_index_to_pos(impl_->layout, byteOffset(impl_->plain, index), &r);
    Rect out = toRect(r);
    if (out.size.width < 0) out = {out.minX() + out.width(), out.minY(), -out.width(), out.height()};
    return out;
}

const std::map<std::string, std::string>* TextLayout::attributesAt(std::size_t index) const {
    const auto& starts = impl_->runStarts;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::size_t n = characterCount(impl_->text.runs[i].text);
        if (index >= starts[i] && index < starts[i] + n) return &impl_->text.runs[i].attributes;
    }
    return nullptr;
}

std::uint64_t TextLayout::identity() const {
    return impl_->id;
}

}  // namespace platform::gfx
