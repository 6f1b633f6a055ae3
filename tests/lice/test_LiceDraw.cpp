// The one blend rule and the pixel geometry every editor test reads through.

#include "Bitmap.h"
#include "Canvas.h"
#include "LiceTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace lice;
using LiceTest::filled;
using LiceTest::pixelNear;

namespace {

const Color kBlack{0, 0, 0, 255};
const Color kWhite{255, 255, 255, 255};
const Color kHighlight{175, 175, 175, 100};
const Color kRed{255, 0, 0, 255};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::pair<int, int>> lit(const Surface& s, Color background)
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background)
                out.emplace_back(x, y);
    return out;
}

} // namespace

TEST(LiceDraw, BlendRuleForFillsLinesAndBlits)
{
    Surface strip(1, 1);
    strip.setPixel(0, 0, {255, 0, 0, 128});
    const struct {
        const char* what;
        std::function<void(Canvas&)> draw;
        Color want;
    } cases[] = {
        {"white fill at weight 0.5", [](Canvas& c) { c.fillRect({0, 0, 4, 4}, kWhite, 0.5f); }, {128, 128, 128, 255}},
        {"highlight at weight 0.2", [](Canvas& c) { c.fillRect({0, 0, 4, 4}, kHighlight, 0.2f); }, {14, 14, 14, 255}},
        {"highlight twice", [](Canvas& c) { c.fillRect({0, 0, 4, 4}, kHighlight, 0.2f); c.fillRect({0, 0, 4, 4}, kHighlight, 0.2f); }, {26, 26, 26, 255}},
        {"half-alpha pixel at weight 1", [&](Canvas& c) { c.blit(strip, {0, 0, 1, 1}, 1, 1); }, {128, 0, 0, 255}},
        {"half-alpha pixel at weight 0.5", [&](Canvas& c) { c.blit(strip, {0, 0, 1, 1}, 1, 1, 0.5f); }, {64, 0, 0, 255}},
        {"fill at weight NaN", [](Canvas& c) { c.fillRect({0, 0, 4, 4}, kWhite, kNaN); }, kBlack},
        {"line at weight NaN", [](Canvas& c) { c.line(0, 1, 3, 1, kWhite, kNaN); }, kBlack},
        {"fill at weight above 1", [](Canvas& c) { c.fillRect({0, 0, 4, 4}, kWhite, 7.0f); }, kWhite},
        {"multiplier 0.5 on a fill", [](Canvas& c) { c.setMultiplier(0.5f); c.fillRect({0, 0, 4, 4}, kWhite); }, {128, 128, 128, 255}},
        {"pixel line at weight 0.5", [](Canvas& c) { c.line(0, 1, 3, 1, kWhite, 0.5f); }, {128, 128, 128, 255}},
        {"pixel line, highlight twice", [](Canvas& c) { c.line(0, 1, 3, 1, kHighlight, 0.2f); c.line(0, 1, 3, 1, kHighlight, 0.2f); }, {26, 26, 26, 255}},
    };
    for (const auto& tc : cases) {
        Surface s = filled(4, 4, kBlack);
        Canvas canvas(s);
        tc.draw(canvas);
        EXPECT_TRUE(pixelNear(s, 1, 1, tc.want)) << tc.what;
    }
}

TEST(LiceDraw, PixelLineWriterAgreesWithCairoFill)
{
    const Color colours[] = {{255, 127, 0, 255}, {127, 255, 255, 180}, {63, 63, 63, 127}, {175, 175, 175, 100}};
    for (const Color c : colours)
        for (const float weight : {1.0f, 0.5f, 0.2f}) {
            Surface byLine = filled(8, 3, {20, 40, 60, 255});
            Surface byFill = byLine;
            Canvas(byLine).line(0, 1, 7, 1, c, weight);
            Canvas(byFill).fillRect({0, 1, 8, 2}, c, weight);
            for (int x = 0; x < 8; ++x)
                EXPECT_TRUE(pixelNear(byLine, x, 1, byFill.pixel(x, 1))) << "weight " << weight;
        }
}

TEST(LiceDraw, Geometry)
{
    using Pixels = std::vector<std::pair<int, int>>;
    {
        Surface s = filled(30, 30, kBlack);
        Canvas(s).fillRect({10, 10, 20, 20}, kWhite);
        const Pixels p = lit(s, kBlack);
        EXPECT_EQ(p.size(), 100u);
        EXPECT_EQ(p.front(), std::make_pair(10, 10));
        EXPECT_EQ(p.back(), std::make_pair(19, 19));
    }
    {
        Surface s = filled(25, 25, kBlack);
        Canvas(s).rect({0, 0, 19, 19}, kWhite);
        EXPECT_TRUE(pixelNear(s, 0, 10, kWhite));
        EXPECT_TRUE(pixelNear(s, 19, 10, kWhite));
        EXPECT_TRUE(pixelNear(s, 10, 19, kWhite));
        EXPECT_TRUE(pixelNear(s, 19, 19, kWhite));
        EXPECT_TRUE(pixelNear(s, 20, 10, kBlack));
        EXPECT_TRUE(pixelNear(s, 10, 10, kBlack));
        EXPECT_EQ(lit(s, kBlack).size(), 4u * 19u);
    }
    for (const bool antialias : {false, true}) {
        Surface s = filled(25, 25, kBlack);
        Canvas(s).roundRect({0, 0, 19, 19}, 3.0f, kWhite, 1.0f, antialias);
        EXPECT_TRUE(pixelNear(s, 0, 0, kBlack)) << antialias;
        EXPECT_TRUE(pixelNear(s, 0, 10, kWhite)) << antialias;
        EXPECT_TRUE(pixelNear(s, 19, 10, kWhite)) << antialias;
    }
    {
        Surface s = filled(12, 12, kBlack);
        Canvas(s).line(5.4f, 2.6f, 5.4f, 10.4f, kWhite);
        Pixels want;
        for (int y = 3; y <= 10; ++y)
            want.emplace_back(5, y);
        EXPECT_EQ(lit(s, kBlack), want);
    }
    {
        Surface s = filled(8, 4, kBlack);
        Canvas(s).line(0, 0, 5, 2, kWhite);
        EXPECT_EQ(lit(s, kBlack), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    }
    {
        Surface s = filled(12, 12, kBlack);
        const Point triangle[] = {{0, 0}, {0, 10}, {10, 10}};
        Canvas(s).fillPolygon(triangle, kWhite);
        EXPECT_TRUE(pixelNear(s, 1, 8, kWhite));
        EXPECT_TRUE(pixelNear(s, 8, 1, kBlack));
    }
    {
        // Clockwise from +x: a quarter from 0 to pi/2 runs through the bottom right.
        Surface s = filled(21, 21, kBlack);
        Canvas(s).arc(10, 10, 8, 0.0f, 1.5707964f, kWhite);
        EXPECT_TRUE(pixelNear(s, 18, 10, kWhite));
        EXPECT_TRUE(pixelNear(s, 10, 18, kWhite));
        EXPECT_TRUE(pixelNear(s, 10, 2, kBlack));
        EXPECT_TRUE(pixelNear(s, 2, 10, kBlack));
    }
}

TEST(LiceDraw, ClippedLineKeepsTheUnclippedPixels)
{
    // Cutting a line at the clip must not bend it.
    Surface whole = filled(40, 30, kBlack);
    Canvas(whole).line(-7.0f, 3.0f, 45.0f, 26.0f, kWhite);
    Surface clipped = filled(40, 30, kBlack);
    Canvas canvas(clipped);
    canvas.pushClip({9, 5, 31, 22});
    canvas.line(-7.0f, 3.0f, 45.0f, 26.0f, kWhite);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = Rect{9, 5, 31, 22}.contains(x, y);
            EXPECT_EQ(clipped.pixel(x, y), inside ? whole.pixel(x, y) : kBlack) << x << ", " << y;
        }
}

TEST(LiceDraw, FrameBlitCopiesOneFrame)
{
    const Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    Surface strip(48, 60);
    {
        Canvas c(strip);
        for (int i = 0; i < 3; ++i)
            c.fillRect({0, 20 * i, 48, 20 * (i + 1)}, colours[i]);
    }
    const Bitmap bitmap(std::make_shared<const Surface>(strip), 3);
    Surface target = filled(60, 40, kBlack);
    Canvas(target).blit(*bitmap.surface(), bitmap.frameRect(1), 5, 7);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(target.pixel(x, y), (Rect{5, 7, 53, 27}.contains(x, y) ? colours[1] : kBlack)) << x << ", " << y;
}

TEST(LiceDraw, NothingLandsOutsideTheClip)
{
    const Rect clip{20, 20, 60, 50};
    Surface picture = filled(40, 40, {200, 10, 10, 255});
    constexpr float kFar = 1e9f;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    TextStyle text;
    text.color = kWhite;
    const struct {
        const char* what;
        std::function<void(Canvas&)> draw;
    } cases[] = {
        {"blit from (-10, -10)", [&](Canvas& c) { c.blit(picture, picture.bounds(), 10, 10); }},
        {"blit past every edge", [&](Canvas& c) { c.blit(picture, {-30, -30, 90, 90}, -10, -10); }},
        {"fill past the right edge", [](Canvas& c) { c.fillRect({50, 25, 500, 40}, kWhite); }},
        {"fill of everything", [](Canvas& c) { c.fillRect({-1000, -1000, 1000, 1000}, kWhite); }},
        {"pixel lines to 1e9", [](Canvas& c) { c.line(40, 35, kFar, -kFar, kWhite); c.line(-kFar, kFar, kFar, -kFar, kWhite); c.line(-kFar, 30, kFar, 30, kWhite); }},
        {"antialiased lines to 1e9", [](Canvas& c) { c.line(40, 35, kFar, -kFar, kWhite, 1.0f, true); c.line(-kFar, 30, kFar, 30, kWhite, 1.0f, true); }},
        {"lines to NaN and infinity", [](Canvas& c) { c.line(40, 35, kNaN, 3, kWhite); c.line(kInf, 35, 40, 35, kWhite, 1.0f, true); }},
        {"outlines across the edge", [](Canvas& c) { c.rect({10, 10, 70, 45}, kWhite); c.roundRect({15, 5, 65, 60}, 4, kWhite, 1.0f, true); }},
        {"round fill across the edge", [](Canvas& c) { c.fillRoundRect({10, 10, 70, 70}, 6, kWhite, 1.0f, true); }},
        {"circle and arc across the edge", [](Canvas& c) { c.fillCircle(20, 20, 15, kWhite, 1.0f, true); c.arc(60, 50, 12, 0, 6.3f, kWhite, 1.0f, true); }},
        {"polygons with NaN and far points", [](Canvas& c) {
             const Point bad[] = {{30, 30}, {kNaN, 40}, {40, 40}};
             const Point far[] = {{30, 30}, {kFar, 40}, {40, -kFar}};
             const Point big[] = {{0, 0}, {80, 30}, {10, 70}};
             c.fillPolygon(bad, kWhite); c.fillPolygon(far, kWhite); c.fillPolygon(big, kWhite, 1.0f, true); c.polygon(big, kWhite); }},
        {"text across the edge", [&](Canvas& c) { c.drawText(text, "CLIPPED TEXT\nSECOND LINE", {0, 15, 80, 30}); }},
    };
    for (const auto& tc : cases) {
        Surface s = filled(80, 70, kBlack);
        Canvas canvas(s);
        canvas.pushClip({0, 0, 200, 200}); // the clip stack nests
        canvas.pushClip(clip);
        tc.draw(canvas);
        canvas.popClip();
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 80; ++x) {
                if (!clip.contains(x, y)) {
                    ASSERT_EQ(s.pixel(x, y), kBlack) << tc.what << " at " << x << ", " << y;
                }
            }
        const bool drawsNothing = std::string(tc.what).find("NaN and infinity") != std::string::npos;
        EXPECT_EQ(LiceTest::changes(filled(80, 70, kBlack), s).count == 0, drawsNothing) << tc.what;
    }
}

TEST(LiceDraw, VerticalLinesLightWhatTheStepperLightsAcross)
{
    // A vertical line takes a path of its own; the same segment turned
    // across a transposed surface goes through the stepper. Both must light
    // and blend the same pixels, clipped or not.
    constexpr int kW = 37, kH = 53;
    Surface down(kW, kH), across(kH, kW);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color c{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x * y), 255};
            down.setPixel(x, y, c);
            across.setPixel(y, x, c);
        }
    std::mt19937 rng(20261215);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto channel = [&] { return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng)); };
    for (int i = 0; i < 600; ++i) {
        const float x = uniform(-3.0f, kW + 3.0f), ya = uniform(-12.0f, kH + 12.0f), yb = uniform(-12.0f, kH + 12.0f);
        const Color colour{channel(), channel(), channel(), static_cast<uint8_t>(i % 2 ? 255 : 127)};
        const float weight = i % 3 ? 1.0f : 0.5f;
        const int l = static_cast<int>(uniform(0, kW / 2)), t = static_cast<int>(uniform(0, kH / 2));
        const Rect clip{l, t, l + static_cast<int>(uniform(0, kW)), t + static_cast<int>(uniform(0, kH))};
        Canvas downCanvas(down), acrossCanvas(across);
        if (i % 4) {
            downCanvas.pushClip(clip);
            acrossCanvas.pushClip({clip.t, clip.l, clip.b, clip.r});
        }
        downCanvas.line(x, ya, x, yb, colour, weight);
        acrossCanvas.line(ya, x, yb, x, colour, weight);
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(down.pixel(x, y), across.pixel(y, x)) << x << ", " << y;
}
