#pragma once

#include "ProgramReaderCheck.h"
#include "SynthProgram.h"
#include "TempDir.h"

#include <cstdio>
#include <sstream>
#include <string>

using ProgramReaderCheck::sameRecord;

// The committed program files: the golden writer output and fuzz seeds.
inline std::string programFile(const char* name)
{
    return std::string(ZV_PROGRAM_FILES) + "/" + name;
}

inline std::string goldenText()
{
    return readText(programFile("default_program.golden.kx"));
}

// readProgram on in-memory text.
inline bool readFrom(Kraxwerke::SynthProgram& program, const std::string& text, std::string& curve)
{
    std::istringstream in(text);
    return program.readProgram(in, curve);
}

// What saveWdlProgram writes, read back through a temporary file.
inline std::string wdlSnippet(const Kraxwerke::SynthProgram& program)
{
    std::FILE* f = std::tmpfile();
    if (f == nullptr)
        return {};
    program.saveWdlProgram(f);
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    const std::size_t got = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    text.resize(got);
    return text;
}
