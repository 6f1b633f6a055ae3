/*
 * Declares the 27 drawn distortion curves as external constants, so the files that include this
 * share one array of each. Point 0 answers input -1 and point 511 input 1; none answers exactly 0,
 * since points 255 and 256 sit at -1/511 and 1/511.
 */
#pragma once

namespace Kraxwerke {

// Hand-drawn transfer curves, 512 points each on the usual grid (point k
// answers input 2k/511 - 1), every value within [-1, 1] and a peak of 1.
extern const double gCustomCurve01[512];
// Without extern this would define an uninitialised const array, which C++ rejects.
extern const double gCustomCurve02[512];
extern const double gCustomCurve03[512];
extern const double gCustomCurve04[512];
extern const double gCustomCurve05[512];
extern const double gCustomCurve06[512];
extern const double gCustomCurve07[512];
extern const double gCustomCurve08[512];
extern const double gCustomCurve09[512];
extern const double gCustomCurve10[512];
extern const double gCustomCurve11[512];
extern const double gCustomCurve12[512];
extern const double gCustomCurve13[512];
extern const double gCustomCurve14[512];
extern const double gCustomCurve15[512];
extern const double gCustomCurve16[512];
extern const double gCustomCurve17[512];
extern const double gCustomCurve18[512];
extern const double gCustomCurve19[512];
extern const double gCustomCurve20[512];
extern const double gCustomCurve21[512];
extern const double gCustomCurve22[512];
extern const double gCustomCurve23[512];
extern const double gCustomCurve24[512];
extern const double gCustomCurve25[512];
extern const double gCustomCurve26[512];
extern const double gCustomCurve27[512];

} // namespace Kraxwerke
