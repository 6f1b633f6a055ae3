/*
 * Builds the line that names the plug-in host and the system, and shows it once the host is
 * identified; the host's name is looked up, while the system's words are constants.
 */
#include "ZorbVexor.h"

namespace {
// Fixed words, not queried from the system.
constexpr const char* kHostInfoLead = "Standalone";
constexpr const char* kSystemName = "MAC OS X";
constexpr const char* kWordSize = "64-bit";
constexpr std::size_t kHostNameSize = 64;
} // namespace

std::string ZorbVexor::getTechHostOsInfoString() const
{
    char host[kHostNameSize];
    GetHostNameStr(GetHost(), host, sizeof(host));
    return std::string(kHostInfoLead) + " Plugin Host: " + host + " (" + kSystemName + " " + kWordSize + ")";
}

void ZorbVexor::OnHostIdentified()
{
    if (mHostInfoText != nullptr)
        mHostInfoText->SetTextFromPlug(getTechHostOsInfoString().c_str());
}
