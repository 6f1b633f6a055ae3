/*
 * Loads one byte string into a new program and compares the outcome with a program that was never
 * loaded. A refused load must leave the record, the name and the curve text as they were. An
 * accepted load is tested for parameter ranges, untouched spare fields and well-formed text.
 * Either way the same bytes are then loaded again into another new program, and both results must
 * agree. The first broken rule comes back as text, and so does an exception, so a caller only has
 * to test for an empty string.
 */
#pragma once

// The program file reader's robustness rules, checked on one input. Shared
// by the seeded fuzz test and the libFuzzer target.

#include "SynthProgram.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace ProgramReaderCheck {

// The lead byte fixes the sequence length and the smallest code point that needs that length.
// Empty text counts as valid.
inline bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            min = 0x10000;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the text, which also keeps s[i + k] below in
        // range.
        if (i + len > s.size())
            return false;
        // The shift leaves only the lead byte's payload bits: for E2 82 AC, 0x7F >> 3 is 0x0F, so
        // cp runs 0x2, 0x82, 0x20AC.
        unsigned cp = c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// The value of the input's first line as the file format defines it (from
// two characters after the first "=" to the first ";", up to a NUL), or
// nothing when the line lacks that form.
inline bool firstLineValue(std::string_view bytes, std::string_view& value)
{
    const std::string_view line = bytes.substr(0, bytes.find('\n'));
    const std::size_t p = line.find('=');
    const std::size_t q = line.find(';');
    // Needs three characters before the "=". The last test also keeps q - p - 2 from wrapping
    // below zero: "abc= x;" has p = 3 and q = 6, giving a value of length 1.
    if (p == std::string_view::npos || q == std::string_view::npos || p < 3 || q <= p + 2)
        return false;
    value = line.substr(p + 2, q - p - 2);
    value = value.substr(0, value.find('\0'));
    return true;
}

struct Outcome {
    bool ok = false;
    Kraxwerke::SynthProgram program;
    std::string curve;
};

// The curve text a caller passes in before a load.
inline const char* const kCurveBefore = "curve before";

inline Outcome readOnce(std::string_view bytes)
{
    Outcome o;
    o.curve = kCurveBefore;
    // Built from the view's full length, so NUL bytes in the input reach the reader.
    std::istringstream in{std::string(bytes)};
    o.ok = o.program.readProgram(in, o.curve);
    return o;
}

// Compares bits rather than numbers, so a NaN matches its own copy and -0.0 differs from 0.0.
inline bool sameRecord(const Kraxwerke::KXSynthProgram& a, const Kraxwerke::KXSynthProgram& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An empty text when every rule held, otherwise the first broken rule.
// accepted, when given, receives the reader's result.
inline std::string check(std::string_view bytes, bool* accepted = nullptr)
{
    using namespace Kraxwerke;
    try {
        const SynthProgram fresh;
        const KXSynthProgram& before = fresh.getSynthProgram();
        Outcome first = readOnce(bytes);
        const KXSynthProgram& after = first.program.getSynthProgram();
        // Set before the rules are tested, so it is valid even when one is broken, but stays
        // unwritten if the read throws.
        if (accepted != nullptr)
            *accepted = first.ok;

        if (!first.ok) {
            if (!sameRecord(after, before))
                return "refused, but the record changed";
            if (first.program.getProgramName() != fresh.getProgramName())
                return "refused, but the name changed";
            if (first.curve != kCurveBefore)
                return "refused, but the curve text changed";
        } else {
            for (int t = 0; t < Synth::kNumUsedParams; ++t) {
                const auto tag = static_cast<Synth::eParameterTags>(t);
                const double v = first.program.getParameterValue(tag, true);
                const double old = fresh.getParameterValue(tag, true);
                if (!std::isfinite(v))
                    return "tag " + std::to_string(t) + " is not finite";
                // An out-of-range value passes only if it is bit for bit the one a new program
                // holds, meaning the load left it alone.
                if (!(v >= 0.0 && v <= 1.0) && std::memcmp(&v, &old, sizeof v) != 0)
                    return "tag " + std::to_string(t) + " is outside 0..1 and was changed";
            }
            if (std::memcmp(&after.spareAfterDumpExpand, &before.spareAfterDumpExpand, sizeof(double)) != 0 ||
                std::memcmp(after.spare, before.spare, sizeof after.spare) != 0 ||
                std::memcmp(&after.transposeFactor, &before.transposeFactor, sizeof(double)) != 0)
                return "a spare double or the transpose factor changed";
            const std::string& name = first.program.getProgramName();
            if (name.size() > SynthProgram::kMaxNameBytes)
                return "name longer than 32 bytes";
            if (name.find('\0') != std::string::npos)
                return "name holds a NUL";
            std::string_view value;
            // Invalid bytes in the input excuse an invalid name; a valid value cut in the middle
            // of a character does not.
            if (firstLineValue(bytes, value) && isValidUtf8(value) && !isValidUtf8(name))
                return "name is not valid UTF-8, although the first line's value was";
            if (first.curve.find_first_of(";\n") != std::string::npos)
                return "curve text holds a \";\" or a line feed";
        }

        // Differences here mean the result depends on something other than the input bytes.
        const Outcome second = readOnce(bytes);
        if (second.ok != first.ok || !sameRecord(second.program.getSynthProgram(), after) ||
            second.program.getProgramName() != first.program.getProgramName() || second.curve != first.curve)
            return "a second read gave another result";
    } catch (...) {
        return "the reader threw";
    }
    return {};
}

} // namespace ProgramReaderCheck
