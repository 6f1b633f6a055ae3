// Plug-in objects built on several threads load the same pictures at once.

#include "Bitmap.h"
#include "LiceTestUtil.h"
#include "Png.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace lice;

TEST(LiceCacheThreads, CacheLoadsOnceAcrossThreads)
{
    TempDir dir;
    const std::string path = dir.file("strip.png");
    ASSERT_TRUE(writePng(LiceTest::filled(20, 40, {5, 6, 7, 255}), path, true));
    BitmapCache::instance().clear();
    constexpr int kThreads = 6;
    std::vector<const Surface*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round)
                seen[i] = BitmapCache::instance().load(path, 2).surface();
        });
    for (std::thread& t : threads)
        t.join();
    for (const Surface* s : seen)
        EXPECT_EQ(s, seen[0]);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(BitmapCache::instance().size(), 1u);
}
