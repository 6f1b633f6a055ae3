#include "Fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig 2.14 drops a block of its own while it parses the system's
// configuration files, and GLib one when the desktop's file dialog has run
// (FLTK loads it at run time); both losses are the libraries', once per
// process. The sanitizer reads one such list per program, so this is the
// program's whole list.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n";
}
#endif

namespace lice {
namespace {

// Families the editor names whose layout assumes Liberation Sans's metrics.
constexpr const char* kMetricFamilies[] = {"Helvetica", "Arial"};
constexpr const char* kMetricClone = "Liberation Sans";

bool isMetricFamily(const std::string& family)
{
    for (const char* name : kMetricFamilies)
        if (family == name)
            return true;
    return false;
}

FcPattern* matchPattern(const std::string& family, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

class FontCache {
public:
    ~FontCache()
    {
        for (auto& [key, font] : mScaled)
            cairo_scaled_font_destroy(font);
        for (auto& [key, face] : mFaces)
            cairo_font_face_destroy(face);
    }

    cairo_scaled_font_t* scaled(const TextStyle& style)
    {
        std::lock_guard lock(mMutex);
        const bool plain = style.quality == kQualityNonAntialiased;
        const auto key = std::make_tuple(style.family, style.bold, style.italic, style.sizePx, plain);
        if (auto found = mScaled.find(key); found != mScaled.end())
            return found->second;

        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, plain ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, plain ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, style.sizePx, style.sizePx);
        cairo_matrix_init_identity(&identity);
        cairo_scaled_font_t* font = cairo_scaled_font_create(face(style), &size, &identity, options);
        cairo_font_options_destroy(options);
        mScaled.emplace(key, font);
        return font;
    }

private:
    // One face per family and style, made from the matched file alone so that
    // the machine's fontconfig rendering settings never override the quality.
    cairo_font_face_t* face(const TextStyle& style)
    {
        const auto key = std::make_tuple(style.family, style.bold, style.italic);
        if (auto found = mFaces.find(key); found != mFaces.end())
            return found->second;
        const FontMatch match = resolveFont(style.family, style.bold, style.italic);
        warnIfNotMetricClone(style.family, match);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(match.file.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, match.index);
        cairo_font_face_t* made = cairo_ft_font_face_create_for_pattern(pattern);
        FcPatternDestroy(pattern);
        mFaces.emplace(key, made);
        return made;
    }

    void warnIfNotMetricClone(const std::string& family, const FontMatch& match)
    {
        if (isMetricFamily(family) && match.family != kMetricClone && mWarned.insert(family).second) {
            std::printf("font \"%s\" resolved to %s; install fonts-liberation2 for the editor's metrics\n",
                        family.c_str(), match.file.c_str());
            std::fflush(stdout);
        }
    }

    std::mutex mMutex;
    std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> mFaces;
    std::map<std::tuple<std::string, bool, bool, int, bool>, cairo_scaled_font_t*> mScaled;
    std::set<std::string> mWarned;
};

FontCache& fontCache()
{
    static FontCache cache;
    return cache;
}

} // namespace

FontMatch matchFamily(const std::string& family, bool bold, bool italic)
{
    FontMatch out;
    FcPattern* match = matchPattern(family, bold, italic);
    if (!match)
        return out;
    FcChar8* text = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
        out.file = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch)
        out.family = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    FcPatternDestroy(match);
    return out;
}

FontMatch resolveFont(const std::string& family, bool bold, bool italic)
{
    // Fontconfig may rank another face first for these names (a set of
    // PostScript clones takes "Helvetica") while the metric clone is
    // installed. Asked for by name, a missing clone comes back as some other
    // family, so the answer counts only if it is the clone.
    if (isMetricFamily(family))
        if (FontMatch clone = matchFamily(kMetricClone, bold, italic); clone.family == kMetricClone)
            return clone;
    return matchFamily(family, bold, italic);
}

cairo_scaled_font_t* scaledFont(const TextStyle& style) { return fontCache().scaled(style); }

FontMetrics fontMetrics(const TextStyle& style)
{
    cairo_font_extents_t e;
    cairo_scaled_font_extents(scaledFont(style), &e);
    return {static_cast<int>(std::lround(e.ascent)), static_cast<int>(std::lround(e.descent)),
            static_cast<int>(std::lround(e.height))};
}

} // namespace lice
