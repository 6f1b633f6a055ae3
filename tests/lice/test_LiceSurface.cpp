// Rectangles, surfaces, frame strips and the shared picture cache.

#include "Bitmap.h"
#include "LiceTestUtil.h"
#include "Png.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lice;

TEST(LiceSurface, RectangleOperations)
{
    // Corners are left, top, right, bottom. The intersection takes the larger left and top and the
    // smaller right and bottom: 5, 5, 10, 8.
    const Rect a{0, 0, 10, 10}, b{5, 5, 20, 8}, apart{30, 30, 40, 40};
    EXPECT_EQ(a.intersect(b), (Rect{5, 5, 10, 8}));
    EXPECT_TRUE(a.intersect(apart).empty());
    EXPECT_EQ(a.unite(b), (Rect{0, 0, 20, 10}));
    // An empty rectangle adds nothing to a union; otherwise the result would stretch to the
    // origin.
    EXPECT_EQ(Rect{}.unite(b), b);
    EXPECT_TRUE(a.contains(0, 0));
    EXPECT_FALSE(a.contains(10, 5)) << "half-open on the right";
    EXPECT_EQ(b.width(), 15);
    EXPECT_EQ(b.height(), 3);
}

TEST(LiceSurface, PixelsAreStraightAlphaOverPremultipliedWords)
{
    Surface s(4, 3);
    EXPECT_EQ(s.pixel(1, 1), (Color{0, 0, 0, 0})) << "a new surface is transparent";
    s.setPixel(1, 1, {200, 100, 50, 255});
    s.setPixel(2, 1, {255, 0, 0, 128});
    EXPECT_EQ(s.pixel(1, 1), (Color{200, 100, 50, 255}));
    EXPECT_EQ(s.pixel(2, 1), (Color{255, 0, 0, 128}));
    // Cairo's own word: premultiplied, alpha in the top byte.
    s.flush();
    // The surface is flushed before its words are read directly. Red 255 at alpha 128 is stored as
    // 255 * 128 / 255 = 128, or 0x80; at alpha 255 the channels stay as they are, 200 being 0xC8.
    EXPECT_EQ(s.row(1)[2], 0x80800000u);
    EXPECT_EQ(s.row(1)[1], 0xFFC86432u);

    s.setPixel(-1, 0, {1, 2, 3, 255});
    s.setPixel(4, 0, {1, 2, 3, 255});
    // Reading outside the 4 x 3 pixels gives transparent black instead of touching memory beyond
    // them.
    EXPECT_EQ(s.pixel(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(s.pixel(0, 3), (Color{0, 0, 0, 0}));

    Surface copy = s;
    copy.fill({9, 9, 9, 255});
    EXPECT_EQ(s.pixel(1, 1), (Color{200, 100, 50, 255})) << "a copy owns its own pixels";
    EXPECT_EQ(copy.pixel(3, 2), (Color{9, 9, 9, 255}));
    EXPECT_TRUE(Surface(0, 5).empty());
}

TEST(LiceSurface, FramesOfAStrip)
{
    auto strip = std::make_shared<const Surface>(30, 50);
    const Bitmap three(strip, 3);
    // 50 rows in 3 frames give 50 / 3 = 16 each, with 2 left over. Frame numbers outside 0 to 2
    // are clamped to the nearest end, and a frame count below 1 becomes 1.
    EXPECT_EQ(three.frameHeight(), 16) << "rows left over are never shown";
    EXPECT_EQ(three.frameRect(0), (Rect{0, 0, 30, 16}));
    EXPECT_EQ(three.frameRect(2), (Rect{0, 32, 30, 48}));
    EXPECT_EQ(three.frameRect(7), three.frameRect(2));
    EXPECT_EQ(three.frameRect(-1), three.frameRect(0));
    for (const int frames : {0, -4}) {
        const Bitmap one(strip, frames);
        EXPECT_EQ(one.frames(), 1);
        EXPECT_EQ(one.frameRect(0), (Rect{0, 0, 30, 50}));
    }
}

TEST(LiceSurface, CacheSharesOneDecodedFilePerPath)
{
    TempDir dir;
    BitmapCache& cache = BitmapCache::instance();
    // The cache is one shared instance, so entries from earlier tests would upset the sizes
    // checked here.
    cache.clear();
    const std::string path = dir.file("knob.png");
    EXPECT_TRUE(cache.load(path, 128).empty()) << "a missing file gives nothing";
    EXPECT_EQ(cache.size(), 0u) << "and is not remembered";

    ASSERT_TRUE(writePng(LiceTest::filled(30, 60, {1, 2, 3, 255}), path, true));
    const Bitmap pitch = cache.load(path, 2);
    // Another spelling of the same path must find the same entry, so the two surface pointers are
    // equal.
    const Bitmap tune = cache.load(dir.path() + "/./knob.png", 3);
    ASSERT_FALSE(pitch.empty());
    EXPECT_EQ(pitch.surface(), tune.surface()) << "one file, one decoded surface";
    EXPECT_EQ(pitch.frames(), 2);
    EXPECT_EQ(tune.frames(), 3) << "the frame count belongs to the bitmap";
    EXPECT_EQ(cache.size(), 1u);
    cache.clear();
    EXPECT_EQ(pitch.surface()->pixel(0, 0), (Color{1, 2, 3, 255})) << "a bitmap outlives the cache entry";
}
