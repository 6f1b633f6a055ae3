// Prints the regression-lock rows the tests keep, in their source form, so a
// deliberate change to a table is followed by pasting fresh rows:
//   snapshots curves   rows of CurveCatalogue.SnapshotSums
//   snapshots clicks   rows of ClickSamples.SnapshotSums
#include "ClickSamples.h"
#include "DistortionDataProvider.h"
#include "Snapshots.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void printRow(const char* key, const SnapshotSums& s)
{
    std::printf("        {%s, %.17g, %.17g, %.17g},\n", key, s.sum, s.squares, s.weighted);
}

void printCurves()
{
    const Kraxwerke::DistortionDataProvider provider;
    for (int slot = 0; slot < Kraxwerke::DistortionDataProvider::kCurveCount; ++slot) {
        const Kraxwerke::DistoData& c = provider.slot(slot);
        char key[16];
        std::snprintf(key, sizeof key, "%d", slot);
        printRow(key, snapshotSums(c.data.get(), static_cast<std::size_t>(c.length)));
    }
}

void printClicks()
{
    const int counts[] = {Kraxwerke::kNumClickSamples1, Kraxwerke::kNumClickSamples2};
    for (int set = 1; set <= 2; ++set)
        for (int i = 0; i < counts[set - 1]; ++i) {
            const std::vector<double>& table = Kraxwerke::getClickSample(set, i);
            char key[16];
            std::snprintf(key, sizeof key, "%d, %d", set, i);
            printRow(key, snapshotSums(table.data(), table.size()));
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "curves") == 0)
        printCurves();
    else if (argc == 2 && std::strcmp(argv[1], "clicks") == 0)
        printClicks();
    else {
        std::fprintf(stderr, "usage: snapshots curves|clicks\n");
        return 2;
    }
    return 0;
}
