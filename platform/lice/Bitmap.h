#pragma once

#include "Surface.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lice {

// A decoded picture shared by everyone who loaded it, seen as `frames` equal
// vertical frames. Rows that the frame count leaves over are never shown.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(std::shared_ptr<const Surface> surface, int frames);

    bool empty() const { return !mSurface; }
    const Surface* surface() const { return mSurface.get(); }
    int width() const { return mSurface ? mSurface->width() : 0; }
    int height() const { return mSurface ? mSurface->height() : 0; }
    int frames() const { return mFrames; }
    int frameHeight() const { return height() / mFrames; }
    // Frame i (counted from 0, limited to the strip) in the picture's own pixels.
    Rect frameRect(int i) const;

private:
    std::shared_ptr<const Surface> mSurface;
    int mFrames = 1;
};

// One decoded surface per file for the whole process, keyed by the file's
// canonical path. A file that cannot be read is not remembered, so one written
// later still loads.
class BitmapCache {
public:
    static BitmapCache& instance();

    Bitmap load(const std::string& path, int frames);
    size_t size() const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::shared_ptr<const Surface>> mSurfaces;
};

} // namespace lice
