/*
 * Checks the configuration record in memory: its defaults, the cutting of long texts and the
 * reading of the visible tab as an index. The last test covers isCleanOutput, which passes a
 * stereo block only if its samples are finite, not denormal and within a limit.
 */
#include "CleanOutput.h"
#include "PlugConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

using namespace Kraxwerke;

TEST(PlugConfig, DefaultsAndVersion)
{
    const PlugConfig config(1, 9, 0, 5985);
    EXPECT_STREQ(config.name, "Zorb::Vexor");
    EXPECT_STREQ(config.lastSelectedProgramFile, "");
    EXPECT_STREQ(config.reserved2, "");
    EXPECT_EQ(config.version[0], 1.0);
    EXPECT_EQ(config.version[1], 9.0);
    EXPECT_EQ(config.version[3], 5985.0);
    EXPECT_EQ(config.visibleTab.load(), 0.0);
    EXPECT_EQ(config.scopeDrawMode, 1.0);
    EXPECT_EQ(config.scopeDrawInput, 1.0);
    EXPECT_EQ(config.scopeDrawOutput, 1.0);
    EXPECT_EQ(config.scopeZoom, 100.0);
    const PlugConfig plain;
    EXPECT_EQ(plain.version[0], 0.0);
}

TEST(PlugConfig, TextsAreCutAndTerminated)
{
    PlugConfig config;
    const std::string longPath(2000, 'p');
    PlugConfig::setText(config.lastSelectedDistoCurveFile, longPath.c_str());
    // The field takes 1023 characters and a terminator; a longer copy would run into reserved1.
    EXPECT_EQ(std::strlen(config.lastSelectedDistoCurveFile), 1023u);
    EXPECT_EQ(config.lastSelectedDistoCurveFile[1023], '\0');
    EXPECT_STREQ(config.reserved1, "") << "the neighbour is untouched";
}

TEST(PlugConfig, VisibleTabAsAWholeNumber)
{
    PlugConfig config;
    config.setVisibleTab(kAboutTab);
    EXPECT_EQ(config.visibleTabIndex(), kAboutTab);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Not a number, beyond the int range, and negative: each gives -1 and no tab.
    for (const double stored : {nan, 1e300, -1.0}) {
        config.visibleTab.store(stored);
        EXPECT_EQ(config.visibleTabIndex(), -1) << stored;
    }
    // The fraction is dropped, not rounded, so 1.9 is tab 1.
    config.visibleTab.store(1.9);
    EXPECT_EQ(config.visibleTabIndex(), kScopeTab);
}

TEST(PlugConfig, CleanOutputCheckFindsEveryFault)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double faults[] = {nan, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
                             3.1622778, -4.0};
    // The limit lies between 3.1622777 and 3.1622778, about +10 dB, and applies to both signs.
    double left[3] = {0.0, 3.1622777, -3.1622777};
    double right[3] = {0.5, -0.5, 0.0};
    EXPECT_TRUE(isCleanOutput(left, right, 3));
    for (const double fault : faults) {
        double bad[3] = {0.0, fault, 0.0};
        EXPECT_FALSE(isCleanOutput(left, bad, 3)) << fault;
        EXPECT_FALSE(isCleanOutput(bad, right, 3)) << fault;
        EXPECT_TRUE(isCleanOutput(bad, right, 1)) << "only n samples are checked";
    }
}
