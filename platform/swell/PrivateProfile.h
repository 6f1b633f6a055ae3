#pragma once

#include <span>

// The window layer's private-profile (INI file) functions. Section and key
// names compare case-insensitively; the first matching section and key win.
// Main thread only.

// Copies the key's value (or the default) into buffer, at most size - 1 bytes,
// always terminated. Returns the number of bytes copied.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int size, const char* path);

// The leading decimal integer of the value, saturated to the int range; 0
// when the value has no digits, the default when the key is missing.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// Sets the key, keeping every other line of the file as it was. The file is
// replaced as a whole through a temporary file of its own, so it is never
// half-written, and two programs writing it at once leave one of their
// files whole. False, with nothing changed, when the file cannot be read or
// written, or is not a regular file.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);

struct PrivateProfileEntry {
    const char* section;
    const char* key;
    const char* value;
};

// Sets every key in turn, as WritePrivateProfileString would, in one
// replacement of the file.
bool WritePrivateProfileStrings(std::span<const PrivateProfileEntry> entries, const char* path);
