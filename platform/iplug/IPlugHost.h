#pragma once

#include <cstddef>

// The hosts the framework tells apart. The standalone application is its own
// host and the only one there is.
enum EHost {
    kHostStandalone = 0,
};

// The host's name, cut to fit size bytes and always terminated.
void GetHostNameStr(EHost host, char* name, std::size_t size);
