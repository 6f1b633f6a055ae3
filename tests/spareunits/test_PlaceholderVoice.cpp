/*
 * Checks that a voice yields silence, and that setFree() clears the flag but only reset() clears
 * the key.
 */
#include "Voice.h"

#include <gtest/gtest.h>

TEST(PlaceholderVoice, IsSilentAndKeepsItsKeyAndFlag)
{
    Voice v;
    EXPECT_EQ(v.key, -1);
    EXPECT_FALSE(v.active);
    EXPECT_EQ(v.nextSample(), 0.0);
    v.key = 60;
    v.active = true;
    v.setFree();
    EXPECT_FALSE(v.active);
    EXPECT_EQ(v.key, 60);
    v.reset();
    EXPECT_EQ(v.key, -1);
}
