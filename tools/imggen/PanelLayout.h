#pragma once

#include "LiceTypes.h"

// The panel's section boxes and fields in window coordinates, taken from where
// the editor places each unit's controls. Outlines run through pixel centres,
// so a box's right and bottom values are its last column and row.

namespace imggen {

struct SectionBox {
    const char* title;
    lice::Rect rect;
    int titleX, titleY; // top left of the title's capitals
};

inline constexpr SectionBox kSectionBoxes[] = {
    {"OSC 1", {72, 52, 684, 194}, 102, 56},
    {"OSC 2", {72, 197, 684, 339}, 102, 201},
    {"OSC 3", {72, 342, 684, 484}, 102, 346},
    {"PITCH ENV", {686, 52, 930, 194}, 716, 56},
    {"FILTER FX", {686, 197, 937, 339}, 716, 201},
    {"MOD FX", {940, 197, 1196, 339}, 972, 201},
    {"DISTORTION · DYN SHAPER", {686, 342, 1196, 548}, 716, 346},
    {"VOLUME ENV", {72, 487, 408, 630}, 82, 490},
    {"FILTER ENV", {410, 487, 682, 630}, 419, 490},
};

// Untitled fields for the crowded lower units; a field may be made of two
// parts (the lower right one and the nook that holds the limiter switch).
struct Field {
    lice::Rect main;
    lice::Rect nook; // empty when the field has none
    bool topEdge;
};

inline constexpr Field kFields[] = {
    {{684, 550, 1196, 750}, {1062, 750, 1196, 776}, true},
    {{72, 631, 682, 750}, {}, false}, // the wordmark sits above it
};

struct Divider {
    int x0, y0, x1, y1;
};

inline constexpr Divider kDividers[] = {
    {684, 577, 1196, 577},  // program bar above
    {900, 578, 900, 750},   // voice units and delay left, equaliser and output right
    {684, 667, 1196, 667},
    {190, 631, 190, 750},   // pitch bend | sub-oscillator | transpose
    {515, 631, 515, 750},
};

// Where the information strip shows; no edge may run under it.
inline constexpr lice::Rect kInfoStrip{200, 751, 1060, 786};

// Where the panel picture sits in the window.
inline constexpr int kPanelX = 30, kPanelY = 18;

// The equaliser strip (picture 2007) and the four value texts drawn on it,
// as ZorbVexor::initEqUnit places them: boxes 60 pixels wide from these left
// edges (Bass, Mid, High, and LP/HP centred on its 35-pixel knob at 1131, so
// 1131 + (35 - 60) / 2), the texts centred in them.
inline constexpr int kEqStripX = 958;
inline constexpr int kEqValueBoxLefts[] = {961, 1011, 1061, 1119};
inline constexpr int kEqValueBoxWidth = 60;

// The strip's column of divider k (1 to 3, between texts k - 1 and k): the
// midpoint between the two texts' centres, so that each compartment holds
// its text whole.
constexpr int eqStripDivider(int k)
{
    const int leftCentre = kEqValueBoxLefts[k - 1] + kEqValueBoxWidth / 2;
    const int rightCentre = kEqValueBoxLefts[k] + kEqValueBoxWidth / 2;
    return (leftCentre + rightCentre) / 2 - kEqStripX;
}
static_assert(eqStripDivider(1) == 58 && eqStripDivider(2) == 108 && eqStripDivider(3) == 162,
              "window x 1016, 1066 and 1120");

} // namespace imggen
