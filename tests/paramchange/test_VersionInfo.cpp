#include "IPlugHost.h"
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
    std::memset(shortName, 'x', sizeof(shortName));
    GetHostNameStr(kHostStandalone, shortName, sizeof(shortName));
    EXPECT_STREQ(shortName, "Stand");
}
