/*
 * Pins the tempo sync table (factor and text for each index) and checks that selector values
 * decode back to the index they were made from.
 */
#include "Note.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Kraxwerke::Note;

TEST(LfoSelectors, SyncFactorsAndTexts)
{
    // Indices 1 to 9 double from 1/16 to 16. Index 0 has factor 1 but reads "off"; indices outside
    // the table give 1 as "1.0x".
    const struct {
        int index;
        double factor;
        const char* text;
    } rows[] = {
        {0, 1.0, "off"},      {1, 0.0625, "1/16x"}, {2, 0.125, "1/8x"}, {3, 0.25, "1/4x"},
        {4, 0.5, "1/2x"},     {5, 1.0, "1.0x"},     {6, 2.0, "2.0x"},   {7, 4.0, "4.0x"},
        {8, 8.0, "8.0x"},     {9, 16.0, "16.0x"},   {12, 1.0, "1.0x"},  {-1, 1.0, "1.0x"},
        {10, 1.0, "1.0x"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Note::getSyncFactor(r.index), r.factor) << r.index;
        EXPECT_EQ(std::string(Note::getSyncString(r.index)), r.text) << r.index;
    }
}

TEST(LfoSelectors, SelectorValuesDecodeToTheirIndex)
{
    for (int i = 0; i < Kraxwerke::kNumLfoTempoSyncs; ++i) {
        const double v = Note::getLfoTempoSyncSel(static_cast<Kraxwerke::eLfoTempoSync>(i));
        // Adding 0.5 before floor rounds to nearest, so a v slightly below i/9 still decodes to i.
        EXPECT_EQ(std::floor(9.0 * v + 0.5), i);
    }
    for (int m = 0; m < Kraxwerke::Types::kNumLfoSignalModes; ++m) {
        const double v = Note::getLfoModeSel(static_cast<Kraxwerke::Types::eLfoSignalMode>(m));
        EXPECT_EQ(v, m * 0.25);
        EXPECT_EQ(std::floor(4.0 * v + 0.5), m);
    }
}
