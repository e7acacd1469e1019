#include <Graphics/Font.h>

#include <Graphics/Internal/FontRegistry.h>
#include <Graphics/Internal/PangoSupport.h>

#include <map>
#include <mutex>

namespace platform::gfx {

namespace {
std::mutex familiesMutex;
std::map<std::string, std::string, std::less<>>& families() {
    static std::map<std::string, std::string, std::less<>> table{{"System", "DejaVu Sans"},
                                                                 {"Monospaced", "DejaVu Sans Mono"},
                                                                 {"Serif", "DejaVu Serif"},
                                                                 {"Rounded", "DejaVu Sans"}};
    return table;
}
}  // namespace

void Font::registerFamily(std::string_view name, std::string_view installedFamily) {
    std::lock_guard lock(familiesMutex);
    families()[std::string(name)] = std::string(installedFamily);
}

std::optional<Font> Font::named(std::string_view name, double size) {
    auto face = internal::findFace(name);
    if (!face) return std::nullopt;
    return face->withSize(size);
}

std::string Font::resolvedFamily() const {
    std::lock_guard lock(familiesMutex);
    auto it = families().find(family);
    return it == families().end() ? family : it->second;
}

FontMetrics Font::metrics() const {
    PangoContext* context = internal::pangoContext();
    PangoFontDescription* description = internal::newFontDescription(*this);
    PangoFontMetrics* m = pango_context_get_metrics(context, description, nullptr);
    FontMetrics out;
    out.ascender = double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
    out.descender = -double(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
    double height = double(pango_font_metrics_get_height(m)) / PANGO_SCALE;
    out.lineHeight = height > 0 ? height : out.ascender - out.descender;
    pango_font_metrics_unref(m);

    // x-height and cap height from the ink of the glyphs themselves.
    auto inkHeight = [&](const char* text) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, text, -1);
        PangoRectangle ink;
        pango_layout_get_extents(layout, &ink, nullptr);
        g_object_unref(layout);
        return double(ink.height) / PANGO_SCALE;
    };
    out.xHeight = inkHeight("x");
    out.capHeight = inkHeight("H");
    pango_font_description_free(description);
    return out;
}

}  // namespace platform::gfx
