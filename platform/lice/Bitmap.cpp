/*
 * Decodes picture files once and hands out views that cut them into frames. load resolves the
 * path, then finds or adds the shared surface; each Bitmap holds its own reference, so clear
 * leaves existing ones usable.
 */
#include "Bitmap.h"

#include "Png.h"

#include <climits>
#include <cstdlib>

namespace lice {

Bitmap::Bitmap(std::shared_ptr<const Surface> surface, int frames)
    : mSurface(std::move(surface)), mFrames(frames < 1 ? 1 : frames)
{
}

Rect Bitmap::frameRect(int i) const
{
    // With height 100 and 3 frames, h is 33: frame 2 covers rows 66 to 98, and i = 7 is limited to
    // it.
    const int h = frameHeight();
    const int index = std::clamp(i, 0, mFrames - 1);
    return {0, index * h, width(), (index + 1) * h};
}

BitmapCache& BitmapCache::instance()
{
    static BitmapCache cache;
    return cache;
}

Bitmap BitmapCache::load(const std::string& path, int frames)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    const std::string key(resolved);
    std::free(resolved);

    // Held through decoding, so a second thread asking for the same file finds the first one's
    // surface.
    std::lock_guard lock(mMutex);
    auto found = mSurfaces.find(key);
    if (found != mSurfaces.end())
        return Bitmap(found->second, frames);
    std::optional<Surface> decoded = loadPng(key);
    if (!decoded)
        return {};
    auto shared = std::make_shared<const Surface>(std::move(*decoded));
    mSurfaces.emplace(key, shared);
    return Bitmap(std::move(shared), frames);
}

size_t BitmapCache::size() const
{
    std::lock_guard lock(mMutex);
    return mSurfaces.size();
}

void BitmapCache::clear()
{
    std::lock_guard lock(mMutex);
    mSurfaces.clear();
}

} // namespace lice
