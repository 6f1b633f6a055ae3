#include "FltkFileFilter.h"

#include <algorithm>
#include <cctype>
#include <sstream>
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
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

std::string fileFilter(const std::string& extensions)
{
    std::vector<std::string> list;
    std::istringstream words(extensions);
    for (std::string word; words >> word;)
        list.push_back(word);
    if (list.empty())
        return {};

    std::string name;
    std::string pattern;
    for (const auto& extension : list) {
        name += name.empty() ? "" : "/";
        name += upper(extension);
        pattern += pattern.empty() ? "" : ",";
        pattern += extension;
    }
    if (std::any_of(list.begin(), list.end(), isProgramExtension))
        name = "Program";
    if (list.size() > 1)
        pattern = "{" + pattern + "}";
    return name + " files\t*." + pattern + "\nAll files\t*";
}
