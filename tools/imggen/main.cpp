// Draws every picture of the editor, the manifest that lists them and a
// contact sheet, deterministically:
//   zv_imggen --out <image folder> --manifest <file> --sheet <file>

#include "Catalogue.h"
#include "Png.h"
#include "Sheet.h"
#include "TextFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace imggen;

namespace {

// Pictures are independent, so a few threads draw and compress them; the
// files do not depend on which thread made them.
constexpr unsigned kMaxThreads = 4;

// Each frame gets its own cairo context, so no clip, transform or other drawing state passes from
// one frame to the next. The translation comes before the clip, which lets paint draw with its
// origin at the frame's top left while nothing can spill into the neighbouring frames.
lice::Surface render(const Picture& p)
{
    lice::Surface strip(p.width, p.height * p.frames);
    for (int i = 0; i < p.frames; ++i) {
        cairo_t* cr = cairo_create(strip.cairo());
        cairo_translate(cr, 0, p.height * i);
        cairo_rectangle(cr, 0, 0, p.width, p.height);
        cairo_clip(cr);
        p.paint(Frame{cr, p, i, p.width, p.height});
        cairo_destroy(cr);
    }
    return strip;
}

// The map puts the rows in ascending id order, whatever the catalogue's order. A nonzero alias
// adds a second row with the same data under that number, and a number used twice keeps the later
// entry. The height is that of the whole strip: 10 frames of 40 give 400.
std::string manifest(std::span<const Picture> pictures)
{
    std::map<int, const Picture*> byId;
    for (const Picture& p : pictures) {
        byId[p.id] = &p;
        if (p.alias)
            byId[p.alias] = &p;
    }
    std::string out = "id\tfile\tframes\twidth\theight\n";
    for (const auto& [id, p] : byId)
        out += std::to_string(id) + "\t" + p->file + "\t" + std::to_string(p->frames) + "\t" + std::to_string(p->width) +
               "\t" + std::to_string(p->height * p->frames) + "\n";
    return out;
}

// Whole or not at all: written beside the target, then renamed over it.
bool writeText(const fs::path& path, const std::string& text)
{
    // The temporary file lies in the target's own folder, so the rename does not have to cross
    // file systems.
    const fs::path temp = path.string() + ".partial";
    std::error_code ec;
    if (!Kraxwerke::writeTextFile(temp.string(), text)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

// A bare file name has an empty parent path, for which "." stands in. A folder that already exists
// counts as success.
bool makeParent(const fs::path& file)
{
    std::error_code ec;
    fs::create_directories(file.parent_path().empty() ? "." : file.parent_path(), ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    // Seven arguments are the program name and three pairs. As all three names must be present, a
    // repeated or unknown option is refused too.
    if (argc != 7 || !args.count("--out") || !args.count("--manifest") || !args.count("--sheet")) {
        std::fprintf(stderr, "usage: zv_imggen --out <dir> --manifest <file> --sheet <file>\n");
        return 2;
    }
    const fs::path out = args["--out"], manifestPath = args["--manifest"], sheetPath = args["--sheet"];

    const std::span<const Picture> pictures = catalogue();
    // Both vectors get their full size before the threads start, so each thread writes only to the
    // slots of its own indices and needs no lock. It also keeps the results in catalogue order.
    std::vector<Rendered> rendered(pictures.size());
    std::vector<std::string> errors(pictures.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread.
        for (size_t i = next++; i < pictures.size(); i = next++) {
            const Picture& p = pictures[i];
            rendered[i] = {&p, render(p)};
            const fs::path file = out / p.file;
            std::string why;
            if (!makeParent(file) || !lice::writePng(rendered[i].strip, file.string(), !p.look.opaque, &why))
                errors[i] = "cannot write " + file.string() + ": " + why;
        }
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // thread.
    for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    // Read only after every join, and in catalogue order, so the failure reported does not depend
    // on thread timing. One failure ends the run before the manifest and the sheet are written.
    for (const std::string& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "zv_imggen: %s\n", e.c_str());
            return 1;
        }
    std::string why;
    if (!makeParent(manifestPath) || !writeText(manifestPath, manifest(catalogue()))) {
        std::fprintf(stderr, "zv_imggen: cannot write %s\n", manifestPath.c_str());
        return 1;
    }
    if (!makeParent(sheetPath) || !lice::writePng(contactSheet(rendered), sheetPath.string(), false, &why)) {
        std::fprintf(stderr, "zv_imggen: cannot write %s: %s\n", sheetPath.c_str(), why.c_str());
        return 1;
    }
    return 0;
}
