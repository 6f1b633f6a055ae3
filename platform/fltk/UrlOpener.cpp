#include "UrlOpener.h"

#include "Spawn.h"

namespace {

bool isWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

bool openUrlInBrowser(const std::string& url)
{
    if (!isWebAddress(url))
        return false;
    reapUrlOpeners();
    return OsSpawn::spawnDetached({"xdg-open", url}).pid > 0;
}

int reapUrlOpeners() { return OsSpawn::reapChildren(); }
