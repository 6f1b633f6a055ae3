// The generator's own promises: the same bytes on every run, a contact sheet,
// and a panel layout whose boxes never collide.

#include "PanelLayout.h"
#include "Png.h"
#include "SoxTools.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool generate(const TempDir& dir)
{
    return SoxTools::run(std::string(ZV_IMGGEN) + " --out " + SoxTools::quote(dir.file("img")) + " --manifest " +
                         SoxTools::quote(dir.file("manifest.tsv")) + " --sheet " + SoxTools::quote(dir.file("sheet.png")));
}

std::map<std::string, std::vector<unsigned char>> contents(const std::string& root)
{
    std::map<std::string, std::vector<unsigned char>> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            out[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
    return out;
}

// Outlines cover their right and bottom values, so touching counts.
bool overlap(const lice::Rect& a, const lice::Rect& b)
{
    return !a.empty() && !b.empty() && a.l <= b.r && b.l <= a.r && a.t <= b.b && b.t <= a.b;
}

} // namespace

// The build's own run is the first; this one, into an empty folder, the second.
TEST(ImageGenerator, TwoRunsGiveTheSameBytes)
{
    TempDir second;
    ASSERT_TRUE(generate(second));
    const auto built = contents(ZV_IMAGE_DIR), again = contents(second.file("img"));
    EXPECT_EQ(built.size(), 108u);
    ASSERT_EQ(built.size(), again.size());
    for (const auto& [name, bytes] : built) {
        ASSERT_TRUE(again.count(name)) << name;
        EXPECT_TRUE(bytes == again.at(name)) << name << " differs between runs";
    }
    EXPECT_EQ(readFile(ZV_IMAGE_MANIFEST), readFile(second.file("manifest.tsv")));
    EXPECT_TRUE(readFile(ZV_IMAGE_SHEET) == readFile(second.file("sheet.png"))) << "contact sheets differ";
    std::string why;
    const std::optional<lice::Surface> sheet = lice::loadPng(second.file("sheet.png"), &why);
    ASSERT_TRUE(sheet) << why;
    EXPECT_EQ(sheet->width(), 1600);
}

TEST(ImageGenerator, RefusesAnIncompleteCommandLine)
{
    TempDir dir;
    EXPECT_FALSE(SoxTools::run(std::string(ZV_IMGGEN) + " --out " + SoxTools::quote(dir.file("img"))));
    EXPECT_FALSE(fs::exists(dir.file("img")));
}

TEST(ImageGenerator, PanelBoxesNeitherOverlapNorRunUnderTheInformationStrip)
{
    std::vector<lice::Rect> parts;
    std::vector<int> owner;
    int index = 0;
    for (const auto& box : imggen::kSectionBoxes) {
        parts.push_back(box.rect);
        owner.push_back(index++);
    }
    for (const auto& field : imggen::kFields) {
        for (const lice::Rect& r : {field.main, field.nook})
            if (!r.empty()) {
                parts.push_back(r);
                owner.push_back(index);
            }
        ++index;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(overlap(parts[i], imggen::kInfoStrip)) << "part " << i;
        for (size_t j = i + 1; j < parts.size(); ++j)
            if (owner[i] != owner[j]) {
                EXPECT_FALSE(overlap(parts[i], parts[j])) << "parts " << i << " and " << j;
            }
    }
    for (const auto& d : imggen::kDividers)
        EXPECT_FALSE(overlap({d.x0, d.y0, d.x1, d.y1}, imggen::kInfoStrip));
}
