/*
 * Lays out already rendered picture strips on one page in two passes. The first pass measures each
 * picture into an Item and gives it a place in a row; the second draws the frames and captions
 * there. The page is created between the passes, because its height is known only once the last
 * row is placed. Both passes derive the frame size from the same scale, so the drawing fits the
 * place kept for it.
 */
#include "Sheet.h"

#include "Canvas.h"

#include <algorithm>
#include <string>

namespace imggen {
namespace {

constexpr int kPageWidth = 1600;
constexpr int kMargin = 20;
constexpr int kGap = 18;
constexpr int kFrameGap = 4;
constexpr int kShownStep = 16;   // of a long strip, every 16th frame and the last
constexpr int kMaxAllFrames = 10;
constexpr int kHalveAbove = 400; // wider pictures are shown at 50 %
constexpr int kCaptionPx = 9;
constexpr int kCaptionLine = 12;
constexpr int kChecker = 6;
const lice::Color kPage{16, 18, 21, 255};
const lice::Color kCaption{150, 156, 163, 255};

// Up to 10 frames give every index. 31 frames give 0, 16 and 30, while 33 give 0, 16 and 32, where
// the last is not added twice. There must be at least one frame, since back() is read untested.
std::vector<int> shownFrames(int frames)
{
    std::vector<int> out;
    const int step = frames > kMaxAllFrames ? kShownStep : 1;
    for (int i = 0; i < frames; i += step)
        out.push_back(i);
    if (out.back() != frames - 1)
        out.push_back(frames - 1);
    return out;
}

// Points into the caller's vector, so an Item must not outlive the contactSheet call.
struct Item {
    const Rendered* source;
    std::vector<int> frames;
    double scale;
    int x = 0, y = 0, width = 0, pictureWidth = 0, pictureHeight = 0;
    std::string name = {}, size = {};
};

lice::TextStyle caption()
{
    lice::TextStyle s;
    s.sizePx = kCaptionPx;
    s.color = kCaption;
    s.align = lice::Align::Near;
    return s;
}

} // namespace

lice::Surface contactSheet(const std::vector<Rendered>& pictures)
{
    std::vector<Item> items;
    for (const Rendered& r : pictures) {
        const Picture& p = *r.picture;
        Item it{.source = &r, .frames = shownFrames(p.frames), .scale = p.width > kHalveAbove ? 0.5 : 1.0};
        const int fw = static_cast<int>(p.width * it.scale), fh = static_cast<int>(p.height * it.scale);
        // Gaps stand only between frames, so one is taken off at the end: three frames 40 wide
        // take 3 * 44 - 4 = 128.
        it.pictureWidth = static_cast<int>(it.frames.size()) * (fw + kFrameGap) - kFrameGap;
        it.pictureHeight = fh;
        it.name = p.file;
        it.size = std::to_string(p.width) + "×" + std::to_string(p.height * p.frames);
        if (p.frames > 1)
            it.size += " (" + std::to_string(p.frames) + " frames)";
        if (it.scale != 1.0)
            it.size += " · shown at 50 %";
        // A caption wider than its picture widens the item, which keeps it clear of the next
        // item's caption.
        const int textWidth = std::max(lice::measureText(caption(), it.name, {}).width(), lice::measureText(caption(), it.size, {}).width());
        it.width = std::max(it.pictureWidth, textWidth);
        items.push_back(it);
    }
    // Rows that wrap at the page's width.
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (Item& it : items) {
        // The first test keeps the very first item, however wide, from wrapping off a row that is
        // still empty.
        if (x > kMargin && x + it.width > kPageWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        it.x = x;
        it.y = y;
        x += it.width + kGap;
        rowHeight = std::max(rowHeight, it.pictureHeight + 4 + 2 * kCaptionLine);
    }
    // With no pictures this is still a valid page, 20 + 0 + 20 = 40 high.
    lice::Surface page(kPageWidth, y + rowHeight + kMargin);
    page.fill(kPage);
    lice::Canvas canvas(page);
    for (const Item& it : items) {
        const Picture& p = *it.source->picture;
        const int fw = static_cast<int>(p.width * it.scale), fh = it.pictureHeight;
        for (size_t k = 0; k < it.frames.size(); ++k) {
            const int fx = it.x + static_cast<int>(k) * (fw + kFrameGap);
            // A dim checkerboard shows where a picture is transparent.
            for (int cy = 0; cy < fh; cy += kChecker)
                for (int cx = 0; cx < fw; cx += kChecker)
                    canvas.fillRect({fx + cx, it.y + cy, fx + std::min(cx + kChecker, fw), it.y + std::min(cy + kChecker, fh)},
                                    ((cx + cy) / kChecker) % 2 ? lice::Color{30, 33, 37, 255} : lice::Color{22, 25, 28, 255});
            const lice::Rect from{0, it.frames[k] * p.height, p.width, (it.frames[k] + 1) * p.height};
            if (it.scale == 1.0) {
                canvas.blit(it.source->strip, from, fx, it.y);
                continue;
            }
            // The clip is set in page pixels before scaling; without it the strip's other frames
            // would show above and below. The source offset comes after scaling, so it counts in
            // the strip's own pixels.
            cairo_t* cr = cairo_create(page.cairo());
            cairo_rectangle(cr, fx, it.y, fw, fh);
            cairo_clip(cr);
            cairo_translate(cr, fx, it.y);
            cairo_scale(cr, it.scale, it.scale);
            cairo_set_source_surface(cr, it.source->strip.cairo(), 0, -from.t);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        const int textTop = it.y + it.pictureHeight + 4;
        canvas.drawText(caption(), it.name, {it.x, textTop, it.x + it.width, textTop + kCaptionLine});
        canvas.drawText(caption(), it.size, {it.x, textTop + kCaptionLine, it.x + it.width, textTop + 2 * kCaptionLine});
    }
    return page;
}

} // namespace imggen
