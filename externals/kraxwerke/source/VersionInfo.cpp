/*
 * Joins the names and the version numbers into the display texts once, at construction; the two
 * names are initialised first because the constructor body builds the longer texts from them.
 */
#include "VersionInfo.h"

namespace Kraxwerke {

namespace {
constexpr const char* kCompany = "KraxWerke";
constexpr const char* kProductName = "Zorb::Vexor";
} // namespace

VersionInfo::VersionInfo() : mCompany(kCompany), mProductName(kProductName)
{
    const std::string majorMinor = std::to_string(mMajor) + "." + std::to_string(mMinor);
    const std::string number = majorMinor + "." + std::to_string(mBuild) + "." + std::to_string(mRevision);
    mShortVersion = mProductName + " " + majorMinor;
    mLongVersion = mProductName + " " + number;
    mFullText = mCompany + " " + mProductName + " Version " + number;
}

} // namespace Kraxwerke
