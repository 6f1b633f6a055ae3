/*
 * Each check reads two objects out of one plug-in through Access, puts every numeric pair into a
 * row beside its label and walks the rows in order, so a failure names the setting and shows both
 * values. Settings available as text are compared after the rows, because they have no place in a
 * table of doubles. Success means only that the two objects are alike: a change that reached
 * neither of them passes too, so a test also has to read a known value from each object.
 */
#pragma once

// Whether the settings that reach two objects at once left them alike: the
// distortion unit's display and audio chains, and the chain's and the bass
// layer's filter units.

#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <cstring>

// Flags and enum values are cast to double so that one row type fits all the settings. A double
// holds any 32-bit integer exactly, so the cast cannot make two different values of that size look
// equal.
inline ::testing::AssertionResult distortionChainsAgree(ZorbVexor& plug)
{
    using Kraxwerke::DistortionFx;
    const DistortionFx& a = Access::distoFxUnit(plug).getDisplayChain();
    const DistortionFx& b = Access::distoFxUnit(plug).getAudioChain();
    const struct {
        const char* what;
        double display;
        double audio;
    } rows[] = {
        {"bypass", double(a.getDistortion().getBypass()), double(b.getDistortion().getBypass())},
        {"type", double(a.getDistortion().getType()), double(b.getDistortion().getType())},
        {"amount", a.getDistortion().getAmount(), b.getDistortion().getAmount()},
        {"mode", double(a.getDistortion().getDistoMode()), double(b.getDistortion().getDistoMode())},
        {"bit-crusher resolution", a.getBitCrasher().getBitDepth(), b.getBitCrasher().getBitDepth()},
        {"bit-crusher bypass", double(a.getBitCrasher().getBypass()), double(b.getBitCrasher().getBypass())},
        {"gate level", a.getNoiseGate().getLevel(), b.getNoiseGate().getLevel()},
        {"converted rate", double(a.getSmpRateConverter().getConvertedSampleRate()),
         double(b.getSmpRateConverter().getConvertedSampleRate())},
        {"shaper amount", a.getDynShaper().getAmount(), b.getDynShaper().getAmount()},
        {"shaper invert", double(a.getDynShaper().getInvert()), double(b.getDynShaper().getInvert())},
        {"shaper type", double(a.getDynShaper().getType()), double(b.getDynShaper().getType())},
        {"shaper mode", double(a.getDynShaper().getMode()), double(b.getDynShaper().getMode())},
        {"shaper polarity", double(a.getDynShaper().getApplyMode()), double(b.getDynShaper().getApplyMode())},
    };
    // The comparison is exact because both chains are given the same input, so no rounding
    // difference is expected between them. A NaN on either side counts as a difference, since NaN
    // is unequal even to itself.
    for (const auto& row : rows)
        if (row.display != row.audio)
            return ::testing::AssertionFailure()
                   << row.what << ": display chain " << row.display << ", audio chain " << row.audio;
    // strcmp compares the characters; comparing the two pointers would only tell whether both
    // names lie at the same address.
    if (std::strcmp(a.getDistortion().getInterpolationName(), b.getDistortion().getInterpolationName()) != 0)
        return ::testing::AssertionFailure() << "interpolation differs";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult filterUnitsAgree(ZorbVexor& plug)
{
    Kraxwerke::FilterUnit& a = Access::filterUnit(plug);
    Kraxwerke::FilterUnit& b = Access::bassLayerFilterUnit(plug);
    const struct {
        const char* what;
        double chain;
        double bassLayer;
    } rows[] = {
        {"bypass", double(a.isBypassed()), double(b.isBypassed())},
        {"cutoff", a.getCutoff(), b.getCutoff()},
        {"resonance", a.getResonance(), b.getResonance()},
        {"mix", a.getBalanceTarget(), b.getBalanceTarget()},
        {"transition", a.getFilterTransition(), b.getFilterTransition()},
        {"input drive", a.getInputDrive().getAmount(), b.getInputDrive().getAmount()},
    };
    // The first unequal row ends the check, so later rows and the filter types stay unreported
    // until that row agrees.
    for (const auto& row : rows)
        if (row.chain != row.bassLayer)
            return ::testing::AssertionFailure()
                   << row.what << ": chain's unit " << row.chain << ", bass layer's " << row.bassLayer;
    // Either side is enough to fail, and the message prints all four names so that the side that
    // differs can be seen.
    if (std::strcmp(a.getLeftFilterTypeText(), b.getLeftFilterTypeText()) != 0 ||
        std::strcmp(a.getRightFilterTypeText(), b.getRightFilterTypeText()) != 0)
        return ::testing::AssertionFailure() << "filter types differ: " << a.getLeftFilterTypeText() << "/"
                                             << a.getRightFilterTypeText() << " against "
                                             << b.getLeftFilterTypeText() << "/" << b.getRightFilterTypeText();
    return ::testing::AssertionSuccess();
}
