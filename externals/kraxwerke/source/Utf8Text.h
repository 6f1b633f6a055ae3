#pragma once

#include <cstddef>
#include <string_view>

namespace Kraxwerke {

// At most maxBytes of text, never ending inside a multi-byte UTF-8 sequence:
// a cut that would split one goes before it, so valid UTF-8 stays valid.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

} // namespace Kraxwerke
