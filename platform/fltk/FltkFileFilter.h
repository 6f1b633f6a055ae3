#pragma once

// What the file prompts decide before and after the chooser runs: its
// filter, the folder it opens in and the name a save ends up with.

#include <map>
#include <string>

enum class FilePrompt { open, save };

// The file chooser's filter for a space-separated extension list such as
// "kx bgp fxp": "Program files\t*.{kx,bgp,fxp}", and for a save prompt an
// all-files entry after it. FLTK adds its own all-files entry to every open
// prompt, GTK's and its own, and to a save prompt of its own chooser unless
// the list has one; GTK's save prompt gets none from it. An empty list gives
// an empty filter (every file).
std::string fileFilter(const std::string& extensions, FilePrompt prompt);

// The path a save prompt's answer is written to. With the extensions' own
// entry chosen (filter index 0), a name the entry does not show gets the
// first extension, so the load prompt's first filter shows the file; a
// name it shows, an all-files choice or a path without a name is kept.
std::string savedPath(const std::string& path, const std::string& extensions, int filterIndex);

// Where the prompts of each kind (their extension list) open: loading and
// saving share the folder of the last file either answered with.
class PromptFolders {
public:
    // That folder, else the caller's folder, else the folder of the caller's
    // path, else the home folder: the first that is a folder now. Never
    // empty, as a chooser given no folder may open on recent files, where
    // it refuses to save.
    std::string startFolder(const std::string& extensions, const std::string& folder,
                            const std::string& path) const;
    void remember(const std::string& extensions, const std::string& chosenPath);

private:
    std::map<std::string, std::string> mFolders;
};
