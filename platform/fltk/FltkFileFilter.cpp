/*
 * Prepares a file prompt and interprets its answer, all from the space-separated extension list.
 * The filter and the check of a saved name use the same pattern, so a name is completed exactly
 * when the filter would not show it. The remembered folders are keyed by the list in normal form,
 * and a remembered folder is checked again before it is used.
 */
#include "FltkFileFilter.h"

#include <FL/filename.H>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The program file formats share one name; any other list is named after
// its extensions ("CSV files").
bool isProgramExtension(const std::string& extension)
{
    return extension == "kx" || extension == "bgp" || extension == "fxp";
}

std::string upper(std::string text)
{
    // Taken as unsigned char because toupper is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<std::string> extensionList(const std::string& extensions)
{
    std::vector<std::string> list;
    std::istringstream words(extensions);
    // Extraction skips any run of whitespace, so a blank list gives no entries.
    for (std::string word; words >> word;)
        list.push_back(word);
    return list;
}

// "*.csv" or "*.{kx,bgp,fxp}"; the chooser matches it with fl_filename_match.
std::string pattern(const std::vector<std::string>& list)
{
    std::string joined;
    for (const auto& extension : list)
        joined += (joined.empty() ? "" : ",") + extension;
    // An empty list would give "*.", so both callers deal with that case first.
    return list.size() > 1 ? "*.{" + joined + "}" : "*." + joined;
}

// One key for "kx bgp fxp" however it is spaced.
std::string kindOf(const std::string& extensions)
{
    std::string key;
    // The order still counts: "kx bgp" and "bgp kx" are different keys.
    for (const auto& extension : extensionList(extensions))
        key += extension + " ";
    return key;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // The slash stays: "/a/b.kx" gives "/a/", which lets savedPath cut the name off by length. A
    // bare name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && isFolder(home))
        return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && isFolder(user->pw_dir))
        return user->pw_dir;
    return "/";
}

} // namespace

std::string fileFilter(const std::string& extensions, FilePrompt prompt)
{
    const std::vector<std::string> list = extensionList(extensions);
    if (list.empty())
        return {};

    std::string name;
    for (const auto& extension : list)
        name += (name.empty() ? "" : "/") + upper(extension);
    // One program extension is enough for the shared name; otherwise "csv txt" becomes "CSV/TXT
    // files".
    if (std::any_of(list.begin(), list.end(), isProgramExtension))
        name = "Program files";
    else
        name += " files";
    std::string filter = name + "\t" + pattern(list);
    // FLTK shows an entry as "name(pattern)"; this one then reads as the
    // "All Files (*)" FLTK adds to the open prompts.
    if (prompt == FilePrompt::save)
        filter += "\nAll Files \t*";
    return filter;
}

std::string savedPath(const std::string& path, const std::string& extensions, int filterIndex)
{
    const std::vector<std::string> list = extensionList(extensions);
    const std::string name = path.substr(folderOf(path).size());
    if (list.empty() || filterIndex != 0 || name.empty() || fl_filename_match(name.c_str(), pattern(list).c_str()))
        return path;
    // For "kx bgp fxp", "song" and "song." both become "song.kx", and "song.txt" becomes
    // "song.txt.kx".
    return path + (name.back() == '.' ? "" : ".") + list.front();
}

std::string PromptFolders::startFolder(const std::string& extensions, const std::string& folder,
                                       const std::string& path) const
{
    const auto last = mFolders.find(kindOf(extensions));
    // Listed in order of preference; an empty candidate fails isFolder and is passed over.
    for (const std::string& candidate :
         {last == mFolders.end() ? std::string() : last->second, folder, folderOf(path)})
        if (isFolder(candidate))
            return candidate;
    return homeFolder();
}

void PromptFolders::remember(const std::string& extensions, const std::string& chosenPath)
{
    const std::string folder = folderOf(chosenPath);
    if (!folder.empty())
        mFolders[kindOf(extensions)] = folder;
}
