/*
 * Checks the address, reaps openers that have ended, then starts the new one through OsSpawn.
 */
#include "WebAddress.h"

#include "Spawn.h"

namespace OsWeb {

bool openWebAddress(const std::string& address)
{
    if (!isWebAddress(address))
        return false;
    reapOpeners();
    return OsSpawn::spawnDetached({"xdg-open", address}).pid > 0;
}

int reapOpeners()
{
    return OsSpawn::reapChildren();
}

} // namespace OsWeb
