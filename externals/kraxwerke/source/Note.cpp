#include "Note.h"

namespace Kraxwerke {

namespace {

struct SyncEntry {
    double factor;
    const char* text;
};

constexpr SyncEntry kSyncTable[kNumLfoTempoSyncs] = {
    {1.0, "off"},   {0.0625, "1/16x"}, {0.125, "1/8x"}, {0.25, "1/4x"}, {0.5, "1/2x"},
    {1.0, "1.0x"},  {2.0, "2.0x"},     {4.0, "4.0x"},   {8.0, "8.0x"},  {16.0, "16.0x"},
};

bool isSyncIndex(int index)
{
    return index >= 0 && index < kNumLfoTempoSyncs;
}

} // namespace

double Note::getLfoModeSel(Types::eLfoSignalMode mode)
{
    return static_cast<int>(mode) * 0.25;
}

double Note::getLfoTempoSyncSel(eLfoTempoSync index)
{
    return static_cast<int>(index) / 9.0;
}

double Note::getSyncFactor(int index)
{
    return isSyncIndex(index) ? kSyncTable[index].factor : 1.0;
}

const char* Note::getSyncString(int index)
{
    return isSyncIndex(index) ? kSyncTable[index].text : "1.0x";
}

} // namespace Kraxwerke
