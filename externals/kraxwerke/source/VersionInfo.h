#pragma once

#include <cstdint>
#include <string>

namespace Kraxwerke {

// Characters that the library's text readers treat as blanks.
inline constexpr const char* kKxWhiteSpaces = " \n\r\t";

// The product's name and version in the forms the about texts use.
class VersionInfo {
public:
    static constexpr int32_t mMajor = 1;
    static constexpr int32_t mMinor = 9;
    static constexpr int32_t mBuild = 0;
    static constexpr int32_t mRevision = 5985;

    VersionInfo();

    // Major and minor as one number: 1.9 gives 1900.
    static int getVendorVersion() { return mMajor * 1000 + mMinor * 100; }

    const std::string& getCompany() const { return mCompany; }
    const std::string& getProductName() const { return mProductName; }
    // "Zorb::Vexor 1.9"
    const std::string& getShortVersion() const { return mShortVersion; }
    // "Zorb::Vexor 1.9.0.5985"
    const std::string& getLongVersion() const { return mLongVersion; }
    // "KraxWerke Zorb::Vexor Version 1.9.0.5985"
    const std::string& getFullText() const { return mFullText; }

private:
    std::string mCompany;
    std::string mProductName;
    std::string mShortVersion;
    std::string mLongVersion;
    std::string mFullText;
};

} // namespace Kraxwerke
