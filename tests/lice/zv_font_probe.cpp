// Prints, for every style of the editor's metric families, the file plain
// fontconfig matches and the file resolveFont gives, after making the face
// (which is when the font layer gives its advice); then what plain
// fontconfig gives for the metric clone by name. One line each, the fields
// separated by tabs:
//   plain <family> <bold> <italic> <file>
//   resolved <family> <bold> <italic> <file>
// The test runs it under a fontconfig configuration of its own, which must
// be in force before the process first asks fontconfig anything.
#include "Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace {

std::string plainMatch(const char* family, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* text = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
        file = reinterpret_cast<const char*>(text);
    if (match)
        FcPatternDestroy(match);
    return file;
}

} // namespace

int main()
{
    for (const char* family : {"Helvetica", "Arial"})
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                lice::TextStyle style;
                style.family = family;
                style.bold = bold;
                style.italic = italic;
                lice::fontMetrics(style);
                std::printf("plain\t%s\t%d\t%d\t%s\n", family, bold, italic,
                            plainMatch(family, bold, italic).c_str());
                std::printf("resolved\t%s\t%d\t%d\t%s\n", family, bold, italic,
                            lice::resolveFont(family, bold, italic).file.c_str());
            }
    std::printf("plain\tLiberation Sans\t0\t0\t%s\n", plainMatch("Liberation Sans", false, false).c_str());
    return 0;
}
