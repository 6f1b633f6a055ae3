/*
 * Checks the product and version texts, the host name written into a caller's buffer, and the host
 * description shown in the editor. The first two need no plug-in; the last makes one, ties a text
 * control to it and then calls OnHostIdentified by hand.
 */
#include "IPlugHost.h"
#include "PlugFixture.h"
#include "VersionInfo.h"

#include <gtest/gtest.h>

#include <cstring>

using Kraxwerke::VersionInfo;

TEST(VersionInfo, TextsCarryTheVersionNumber)
{
    const VersionInfo info;
    EXPECT_EQ(info.getCompany(), "KraxWerke");
    EXPECT_EQ(info.getProductName(), "Zorb::Vexor");
    EXPECT_EQ(info.getShortVersion(), "Zorb::Vexor 1.9");
    EXPECT_EQ(info.getLongVersion(), "Zorb::Vexor 1.9.0.5985");
    EXPECT_EQ(info.getFullText(), "KraxWerke Zorb::Vexor Version 1.9.0.5985");
    EXPECT_EQ(VersionInfo::getVendorVersion(), 1900);
    EXPECT_STREQ(Kraxwerke::kKxWhiteSpaces, " \n\r\t");
}

TEST(VersionInfo, HostNameIsCutToTheBuffer)
{
    char name[32];
    GetHostNameStr(kHostStandalone, name, sizeof(name));
    EXPECT_STREQ(name, "Standalone");

    char shortName[6];
    // Filled with 'x' so that a missing terminator would show: six bytes hold five letters of the
    // name and the zero.
    std::memset(shortName, 'x', sizeof(shortName));
    GetHostNameStr(kHostStandalone, shortName, sizeof(shortName));
    EXPECT_STREQ(shortName, "Stand");
}

TEST(VersionInfo, HostTextOfThePlugin)
{
    auto plug = Access::make();
    EXPECT_EQ(plug->getTechHostOsInfoString(), "Standalone Plugin Host: Standalone (MAC OS X 64-bit)");
    EXPECT_EQ(Access::versionInfo(*plug).getLongVersion(), "Zorb::Vexor 1.9.0.5985");

    // Only the hook writes the host text; nothing calls it on its own.
    StandInEditor editor(*plug);
    ITextControl* hostInfo = editor.text(*plug);
    Access::setHostInfoText(*plug, hostInfo);
    EXPECT_EQ(hostInfo->GetText(), "");
    plug->OnHostIdentified();
    EXPECT_EQ(hostInfo->GetText(), "Standalone Plugin Host: Standalone (MAC OS X 64-bit)");
    EXPECT_TRUE(hostInfo->IsDirty());
}
