/*
 * Fixes the numbers and display names of the 42 distortion types, and the actions of the curve
 * editor with their menu labels. A type's number is also its index into the name table, so the two
 * must stay in step. Actions have a gap in their numbering and are therefore paired with their
 * labels explicitly.
 */
#pragma once

namespace Kraxwerke {

namespace Types {

// Stored in a parameter as type / 42; read back as floor(42x + 0.5), so the
// value 42 exists too and names no type.
enum eDistortionType : int {
    // The added half absorbs rounding: type 25 is stored as 25 / 42, and if 42x comes back as
    // 24.9999, floor(25.4999) still gives 25. A parameter at 1.0 gives floor(42.5) = 42, which
    // must be caught before any table is indexed.
    kDistoLinear = 0,
    kDistoCompressor = 1,
    kDistoSoftKneeCompressor = 2,
    kDistoLimiter = 3,
    kDistoSoftKneeLimiter = 4,
    kDistoWarmSaturation = 5,
    kDistoClassicSaturation = 6,
    kDistoHardOverload = 7,
    kDistoSigmoid1Drive = 8,
    kDistoSigmoid2Drive = 9,
    kDistoSigmoid3Drive = 10,
    kDistoTyphoonFuzz = 11,
    kDistoTarvelFuzz = 12,
    kDistoRavlokFuzz1 = 13,
    kDistoRavlokFuzz2 = 14,
    kDistoSoftTube = 15,
    kDistoTube = 16,
    kDistoTransistor = 17,
    // Type numbers are not provider slots: this is type 18, while the FullClip member is slot 8.
    // Distortion finds a type's curve through mTypeCurves.
    kDistoFullClip = 18,
    kDistoFuzzDrive1 = 19,
    kDistoHardcoreFuzz1 = 20,
    kDistoHardcoreFuzz2 = 21,
    kDistoHardcoreFuzz3 = 22,
    kDistoHardcoreFuzz4 = 23,
    kDistoIndustrialFuzz1 = 24,
    kDistoKraxwerkeDrive1 = 25,
    kDistoKraxwerkeDrive2 = 26,
    kDistoKraxwerkeDrive3 = 27,
    kDistoKraxwerkeDrive4 = 28,
    kDistoGrimmtockFuzz1 = 29,
    kDistoGrimmtockFuzz2 = 30,
    kDistoGrimmtockFuzz3 = 31,
    kDistoInvertAndDrive = 32,
    kDistoBigBadDrive = 33,
    kDistoBigFatDrive = 34,
    kDistoViciousViper = 35,
    kDistoAssKicking = 36,
    kDistoTigersBlood = 37,
    kDistoMadCat = 38,
    kDistoGabberHeritage = 39,
    kDistoQuorrash = 40,
    kDistoThrashcore = 41,
    // Raising this together with the divisor would shift stored parameters: 25 / 42 read with 43
    // gives floor(26.095) = 26, the next type.
    kNumDistortionTypes = 42,
};

// The names are written to program files and read back, so they are part
// of the file format.
constexpr const char* kDistortionTypeNames[kNumDistortionTypes] = {
    "Linear",
    "Compressor",
    "Soft-Knee Compressor",
    "Limiter",
    "Soft-Knee Limiter",
    "Warm Saturation",
    "Classic Saturation",
    "Hard-Overload",
    "KXSigmoid1-Drive",
    "KXSigmoid2-Drive",
    "KXSigmoid3-Drive",
    "Typhoon-Fuzz",
    "Tarvel-Fuzz",
    "RAVLOK-Fuzz 1",
    "RAVLOK-Fuzz 2",
    "Soft-Tube-Distort",
    "Tube-Distort",
    "Transistor",
    "Full-Clip",
    "Fuzz-Drive1",
    "Hardcore-Fuzz1",
    "Hardcore-Fuzz2",
    "Hardcore-Fuzz3",
    "Hardcore-Fuzz4",
    "Industrial-Fuzz1",
    "KraxWerke-Drive1",
    "KraxWerke-Drive2",
    "KraxWerke-Drive3",
    "KraxWerke-Drive4",
    "Grimmtock-Fuzz 1",
    "Grimmtock-Fuzz 2",
    "Grimmtock-Fuzz 3",
    "Invert-and-Drive",
    "Big-Bad-Drive",
    "Big-Fat-Drive",
    "ViciousViper",
    "AssKicking",
    "TigersBlood",
    "MadCat",
    "Gabber Heritage",
    "Quorrash/P:ELVAR",
    "Thrashcore/RAVLOK",
};

// The curve editor's menu actions. 6 is unused; 8 means no action pending.
enum eDistoCurveAction : int {
    kDistoCurveRestore = 0,
    kDistoCurveNormalize = 1,
    kDistoCurveSmooth = 2,
    kDistoCurveSmoothZeroCrossing = 3,
    kDistoCurveAddNoise = 4,
    kDistoCurveQuantize = 5,
    kDistoCurveReset = 7,
    // Has no entry in the label table, so it never shows up as a menu item.
    kDistoCurveNone = 8,
};

// Menu position and action value differ after the gap: the label at index 6 belongs to action 7,
// so take the action from this field.
struct DistoCurveActionLabel {
    eDistoCurveAction action;
    const char* label;
};

// In menu order.
constexpr DistoCurveActionLabel kDistoCurveActionLabels[] = {
    {kDistoCurveRestore, "Restore Curve"},
    {kDistoCurveNormalize, "Normalize Curve"},
    {kDistoCurveSmooth, "Smooth Curve"},
    {kDistoCurveSmoothZeroCrossing, "Smooth Zero-Crossing"},
    {kDistoCurveAddNoise, "Add Noise"},
    {kDistoCurveQuantize, "Quantize (16-steps)"},
    {kDistoCurveReset, "Reset (Restore Linear)"},
};

} // namespace Types

} // namespace Kraxwerke
