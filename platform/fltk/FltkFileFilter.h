#pragma once

#include <string>

// The file chooser's filter for a space-separated extension list such as
// "kx bgp fxp": "Program files\t*.{kx,bgp,fxp}\nAll files\t*". An empty list
// gives an empty filter (every file).
std::string fileFilter(const std::string& extensions);
