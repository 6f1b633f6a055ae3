// Prints, for every style of the editor's metric families, the file plain
// fontconfig matches (matchFamily) and the file resolveFont gives, after
// making the face (which is when the font layer gives its advice); then what plain
// fontconfig gives for the metric clone by name. One line each, the fields
// separated by tabs:
//   plain <family> <bold> <italic> <file>
//   resolved <family> <bold> <italic> <file>
// The test runs it under a fontconfig configuration of its own, which must
// be in force before the process first asks fontconfig anything.
#include "Fonts.h"

#include <cstdio>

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
                            lice::matchFamily(family, bold, italic).file.c_str());
                std::printf("resolved\t%s\t%d\t%d\t%s\n", family, bold, italic,
                            lice::resolveFont(family, bold, italic).file.c_str());
            }
    std::printf("plain\tLiberation Sans\t0\t0\t%s\n", lice::matchFamily("Liberation Sans", false, false).file.c_str());
    return 0;
}
