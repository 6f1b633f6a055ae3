/*
 * Makes a dated copy of a file beside the original. create() opens the source, works out the name
 * parts, copies all bytes through a writer and only then looks for a free name. Each failure ends
 * in an empty string.
 */
#include "FileBackup.h"

#include "FileReplace.h"
#include "RegularFile.h"

#include <cerrno>
#include <cstdio>

namespace FileBackup {

namespace {

constexpr std::size_t kExtensionChars = 3;

bool copyInto(std::FILE* source, OsFile::Writer& out)
{
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), source)) > 0) {
        if (!out.write(buffer, got))
            return false;
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells a complete
    // copy from a broken one.
    return std::ferror(source) == 0;
}

} // namespace

std::string timeStamp(std::time_t time)
{
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr)
        return {};
    char text[32];
    std::snprintf(text, sizeof(text), "%d%02d%02d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string create(const std::string& path, std::time_t time)
{
    std::FILE* source = Kraxwerke::openRegularFile(path);
    if (source == nullptr)
        return {};
    // Only a "." in the file name itself starts an extension.
    const std::size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) {
        std::fclose(source);
        return {};
    }
    const std::string stem = path.substr(0, dot) + "_" + timeStamp(time);
    // The count includes the dot: "notes.json" gives ".jso", while "a.h" keeps ".h".
    const std::string extension = path.substr(dot, 1 + kExtensionChars);

    // The copy is made in full first, then given the first free name.
    OsFile::Writer out(path, OsFile::Writer::Target::newName);
    const bool copied = out.ok() && copyInto(source, out);
    std::fclose(source);
    if (!copied)
        return {};
    for (int copy = 1; copy <= kMaxSameNameCopies; ++copy) {
        std::string backup = stem;
        if (copy > 1)
            backup += '_' + std::to_string(copy);
        backup += extension;
        if (out.commitAsNew(backup))
            return backup;
        // Only a taken name is worth another try; any other error ends the search. errno must
        // still be the one from commitAsNew, so no call may come between.
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace FileBackup
