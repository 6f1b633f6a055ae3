#pragma once

#include <string>

// The window host's link opener: the operating-system layer's web-address
// opener (OsWeb::openWebAddress), which refuses anything but an "http://"
// or "https://" address without control characters.
bool openUrlInBrowser(const std::string& url);

// Collects every child of the program's spawner that has ended (openers and
// the set-up utility alike), without waiting; returns how many are still
// running. The window host calls it from its timer.
int reapUrlOpeners();
