/*
 * Writes a fixed host name into the caller's buffer, whatever host is passed.
 */
#include "IPlugHost.h"

#include <cstdio>

void GetHostNameStr(EHost /*host*/, char* name, std::size_t size)
{
    std::snprintf(name, size, "%s", "Standalone");
}
