#pragma once

#include <string>
#include <string_view>

// The line parsers of the configuration reader. Internal to PlugConfig.cpp;
// the header exists for its tests and fuzz driver.
namespace Kraxwerke {

// The value of a "key = value;" line: from after the first " = " up to the
// line's last character, which is dropped. Empty when the line has no ";"
// anywhere or no " = ", or nothing lies in between.
std::string configLine2String(std::string_view line);

// The same value read as a leading decimal number, leading blanks skipped
// and trailing text ignored. 0 for an empty value, for one that starts with
// no number and for a number that is not finite.
double configLine2Double(std::string_view line);

} // namespace Kraxwerke
