#pragma once

#include <cstddef>
#include <string_view>

namespace Kraxwerke {

// At most maxBytes of text, never ending inside a UTF-8 character: when the
// cut would split a whole, well-formed character, it goes before it, so
// valid UTF-8 stays valid. Bytes that form no character (a stray
// continuation byte, a sequence broken off or overlong) are cut at maxBytes.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

// The text into a zero-terminated field of fieldBytes bytes, cut by
// utf8Prefix to fieldBytes - 1 bytes. The bytes after the terminator are left
// as they are. Returns the length written; nothing is written into a field of
// no bytes. The text may lie in the field itself.
std::size_t copyToTextField(char* field, std::size_t fieldBytes, std::string_view text);

} // namespace Kraxwerke
