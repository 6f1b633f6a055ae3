/*
 * Hands the window host's link calls on to the OsWeb layer.
 */
#include "UrlOpener.h"

#include "WebAddress.h"

bool openUrlInBrowser(const std::string& url)
{
    return OsWeb::openWebAddress(url);
}

int reapUrlOpeners()
{
    return OsWeb::reapOpeners();
}
