#pragma once

// Opening web pages in the desktop's browser.

#include <string>
#include <string_view>

namespace OsWeb {

// Whether an address may be handed to the browser: it begins with "https://"
// or "http://" and holds no control character. A constant expression, so
// addresses fixed at build time are checked by the compiler.
constexpr bool isWebAddress(std::string_view address)
{
    if (!address.starts_with("https://") && !address.starts_with("http://"))
        return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

// Starts xdg-open with the address as its one argument (no shell, not
// waited for; the child is reaped by OsSpawn::reapChildren). False, with
// nothing started, for an address isWebAddress refuses or when xdg-open
// cannot be started.
bool openWebAddress(const std::string& address);

// Reaps every started child that has ended; how many still run. The redraw
// timer calls it.
int reapOpeners();

} // namespace OsWeb
