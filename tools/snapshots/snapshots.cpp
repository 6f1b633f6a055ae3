// Prints the regression-lock rows the tests keep, in their source form, so a
// deliberate change to a table is followed by pasting fresh rows:
//   snapshots curves   rows of CurveCatalogue.SnapshotSums
//   snapshots clicks   rows of ClickSamples.SnapshotSums
#include "ClickSamples.h"
#include "DistortionDataProvider.h"
#include "Snapshots.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void printRow(const std::string& key, const SnapshotSums& s)
{
    std::printf("        {%s, %.17g, %.17g, %.17g},\n", key.c_str(), s.sum, s.squares, s.weighted);
}

void printCurves()
{
    const Kraxwerke::DistortionDataProvider provider;
    for (int slot = 0; slot < Kraxwerke::DistortionDataProvider::kCurveCount; ++slot) {
        const Kraxwerke::DistoData& c = provider.slot(slot);
        printRow(std::to_string(slot), snapshotSums(c.data.get(), static_cast<std::size_t>(c.length)));
    }
}

void printClicks()
{
    const int counts[] = {Kraxwerke::kNumClickSamples1, Kraxwerke::kNumClickSamples2};
    for (int set = 1; set <= 2; ++set)
        for (int i = 0; i < counts[set - 1]; ++i) {
            const std::vector<double>& table = Kraxwerke::getClickSample(set, i);
            printRow(std::to_string(set) + ", " + std::to_string(i), snapshotSums(table.data(), table.size()));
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
