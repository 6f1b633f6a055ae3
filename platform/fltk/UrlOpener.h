#pragma once

#include <string>

// Opens an "http://" or "https://" address with the desktop's xdg-open,
// started directly (no shell) with the address as its only argument and not
// waited for. False for any other address or when xdg-open cannot start.
bool openUrlInBrowser(const std::string& url);

// Collects every child of the program's spawner that has ended (openers and
// the set-up utility alike), without waiting; returns how many are still
// running. The window host calls it from its timer.
int reapUrlOpeners();
