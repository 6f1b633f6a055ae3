/*
 * Turns a command line into options, and a plug-in's editor into a PNG with an optional text
 * description beside it. parseSnapshotArgs fills a SnapshotOptions; renderSnapshot takes one
 * through restore, tab change, one tick, rendering, outlines and writing, and returns at the first
 * step that fails. The picture is written before the description, so a failed description can
 * leave a finished PNG behind.
 */
#include "Snapshot.h"

#include "IGraphics.h"
#include "IPlugBase.h"
#include "Png.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kTabCount = 3;
constexpr lice::Color kOutlineColor{255, 0, 255, 255};
constexpr int kIndexTextSize = 9;

// A whole decimal number within [lo, hi].
bool parseInt(const char* text, int lo, int hi, int* value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // Leftover characters, such as the x in "2x", reject the text. A number too large for long
    // comes back from strtol as the limit of long and so falls outside the range.
    if (*end != '\0' || parsed < lo || parsed > hi)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

void drawOutlines(const IGraphics& graphics, lice::Surface& surface)
{
    lice::Canvas canvas(surface);
    lice::TextStyle style;
    style.sizePx = kIndexTextSize;
    style.color = kOutlineColor;
    style.align = lice::Align::Near;
    // Indices first, so that no index covers another control's corner.
    for (int i = 0; i < graphics.NControls(); ++i) {
        const IControl* control = graphics.GetControl(i);
        const IRECT& r = control->GetRECT();
        if (control->IsHidden() || r.Empty())
            continue;
        canvas.drawText(style, std::to_string(i), {r.L + 2, r.T + 1, r.R, r.B});
    }
    for (int i = 0; i < graphics.NControls(); ++i) {
        const IControl* control = graphics.GetControl(i);
        const IRECT& r = control->GetRECT();
        if (control->IsHidden() || r.Empty())
            continue;
        // Both corners passed to rect are inclusive, hence the 1 taken off: a control spanning 10
        // to 20 is outlined on pixels 10 to 19.
        canvas.rect({r.L, r.T, r.R - 1, r.B - 1}, kOutlineColor);
    }
}

} // namespace

const char* snapshotUsage()
{
    return "usage: zv_snapshot [-p PROGRAM] [-t TAB] [--outline] [--describe FILE] OUT.png\n"
           "  -p PROGRAM       factory program to restore first (default 0)\n"
           "  -t TAB           0 synthesis, 1 scope, 2 about\n"
           "  --outline        draw each visible control's rectangle and index in magenta\n"
           "  --describe FILE  write one line per control to FILE\n";
}

bool parseSnapshotArgs(int argc, const char* const* argv, SnapshotOptions* options)
{
    // Collected in a local copy, so *options is left untouched when an argument is refused.
    SnapshotOptions parsed;
    // Differs from the struct's default of none: a command line without -p still restores program
    // 0.
    parsed.program = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        int value = 0;
        // The value is consumed whatever it looks like, so "-p -1" parses as a negative program
        // and not as an option.
        if (std::strcmp(arg, "-p") == 0) {
            // Any whole number: a program that does not exist fails its restore.
            if (!hasValue || !parseInt(argv[++i], -1000000, 1000000, &value))
                return false;
            parsed.program = value;
        } else if (std::strcmp(arg, "-t") == 0) {
            if (!hasValue || !parseInt(argv[++i], 0, kTabCount - 1, &value))
                return false;
            parsed.tab = value;
        } else if (std::strcmp(arg, "--outline") == 0) {
            parsed.outline = true;
        } else if (std::strcmp(arg, "--describe") == 0) {
            if (!hasValue || !argv[i + 1][0])
                return false;
            parsed.describePath = argv[++i];
        } else if (arg[0] == '-' || !parsed.outPath.empty()) {
            // Unknown options and a second output path end here.
            return false;
        } else {
            parsed.outPath = arg;
        }
    }
    if (parsed.outPath.empty())
        return false;
    *options = parsed;
    return true;
}

SnapshotResult renderSnapshot(IPlugBase& plug, const SnapshotOptions& options,
                              const std::function<void(int tab)>& showTab)
{
    if (options.outPath.empty())
        return kSnapshotUsage;
    if (options.program && !plug.RestorePreset(*options.program))
        return kSnapshotRestoreFailed;
    IGraphics* graphics = plug.GetGUI();
    if (!graphics || graphics->Width() <= 0 || graphics->Height() <= 0)
        return kSnapshotNoEditor;
    // A tab requested without a showTab callback is ignored, not reported.
    if (options.tab && showTab)
        showTab(*options.tab);
    graphics->tick();

    lice::Surface picture;
    graphics->RenderAllTo(picture);
    if (options.outline)
        drawOutlines(*graphics, picture);
    if (!lice::writePng(picture, options.outPath, false))
        return kSnapshotWriteFailed;
    if (!options.describePath.empty()) {
        // Written under a temporary name and then renamed, so describePath only receives a
        // description that was written in full; the inner scope closes the stream before the
        // rename.
        const std::string temp = options.describePath + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << graphics->Describe();
            if (!out.flush())
                return kSnapshotWriteFailed;
        }
        if (std::rename(temp.c_str(), options.describePath.c_str()) != 0) {
            std::remove(temp.c_str());
            return kSnapshotWriteFailed;
        }
    }
    return kSnapshotOK;
}
