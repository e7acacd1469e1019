#include <Graphics/Internal/PangoSupport.h>

#include <Graphics/Internal/FontRegistry.h>

#include <pango/pangofc-fontmap.h>

namespace platform::gfx::internal {

PangoContext* pangoContext() {
    struct Holder {
        PangoContext* context;
        unsigned fontGeneration = 0;
        Holder() {
            PangoFontMap* map = pango_cairo_font_map_new();
            context = pango_font_map_create_context(map);
            g_object_unref(map);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
            pango_context_set_round_glyph_positions(context, FALSE);
            readFontList(false);
        }
        ~Holder() { g_object_unref(context); }

        // Makes the font map read the process's font list now, while no file is being registered
        // (fontconfig's list of registered files is not safe to read while one is added); it keeps
        // what it read until told the list changed.
        void readFontList(bool changed) {
            auto lock = lockFontList();
            fontGeneration = fontListGeneration();
            if (changed) {
                PangoFontMap* map = pango_context_get_font_map(context);
                if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
                pango_context_changed(context);
            }
            PangoFontDescription* description = pango_font_description_from_string("Sans 12");
            if (PangoFont* font = pango_context_load_font(context, description)) g_object_unref(font);
            pango_font_description_free(description);
        }
    };
    thread_local Holder holder;
    if (fontListGeneration() != holder.fontGeneration) holder.readFontList(true);
    return holder.context;
}

PangoFontDescription* newFontDescription(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    std::string family = font.resolvedFamily();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_absolute_size(d, font.size * PANGO_SCALE);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(static_cast<int>(font.weight)));
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

}  // namespace platform::gfx::internal

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its configuration and caches for the life of the process by design; they are
// not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\n";
}
#endif
