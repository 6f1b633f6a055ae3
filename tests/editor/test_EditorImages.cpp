/*
 * Checks the editor's picture catalogue against itself, against the generator's tab-separated list
 * and against the picture files. Rows are matched by identifier, since the two lists are ordered
 * differently. The catalogue test establishes unique identifiers and frame counts of at least 1,
 * on which the later comparisons and the division into frames build. The last tests cover an
 * unknown identifier and an editor built with no pictures to find.
 */
#include "EditorFixture.h"
#include "TempDir.h"

#include <fstream>
#include <map>
#include <sstream>

using namespace editor;

namespace {

struct ManifestRow {
    int id = 0;
    std::string file;
    int frames = 0;
    int width = 0;
    int height = 0; // of the whole strip
};

// The picture generator's own list, as it wrote it beside the pictures.
std::vector<ManifestRow> readManifest()
{
    // A file that cannot be opened gives an empty list, which the size check and the width checks
    // below then turn into failures.
    std::vector<ManifestRow> rows;
    std::ifstream in(ZV_IMAGE_MANIFEST);
    std::string line;
    std::getline(in, line); // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestRow row;
        std::string id, frames, width, height;
        // The first four fields end at a tab, the last at the end of the line. A line with fewer
        // fields is skipped; a field that is no number makes std::stoi throw.
        if (std::getline(fields, id, '\t') && std::getline(fields, row.file, '\t') &&
            std::getline(fields, frames, '\t') && std::getline(fields, width, '\t') && std::getline(fields, height)) {
            row.id = std::stoi(id);
            row.frames = std::stoi(frames);
            row.width = std::stoi(width);
            row.height = std::stoi(height);
            rows.push_back(row);
        }
    }
    return rows;
}

// The identifier ranges of the picture kinds, with the folder each kind's
// files sit in ("" for any).
struct KindRange {
    // Both ends of a range are inclusive.
    const char* kind;
    int first, last;
    const char* folder;
};
constexpr KindRange kKinds[] = {
    {"button", 1000, 1999, "buttons/"},  {"display", 2001, 2999, "displays/"}, {"knob", 3000, 3999, "knobs/"},
    {"slider", 4000, 4999, ""},          {"switch", 5000, 5999, ""},           {"panel", 10001, 10099, ""},
};

// Gaps between the ranges, such as 2000 and 10000, belong to no kind and give null.
const KindRange* kindOf(int id)
{
    for (const KindRange& range : kKinds)
        if (id >= range.first && id <= range.last)
            return &range;
    return nullptr;
}

} // namespace

TEST(EditorImages, CatalogueHoldsEveryIdentifierOnceAndTwoShareAFile)
{
    const auto catalogue = editorImageCatalogue();
    EXPECT_EQ(catalogue.size(), 109u);

    std::map<std::string, std::vector<int>> idsOfFile;
    std::set<int> ids;
    for (const EditorImage& image : catalogue) {
        EXPECT_TRUE(ids.insert(image.id).second) << image.id << " twice";
        idsOfFile[image.file].push_back(image.id);
        EXPECT_GE(image.frames, 1) << image.id;
        const KindRange* kind = kindOf(image.id);
        ASSERT_NE(kind, nullptr) << image.id << " lies in no kind's range";
        // rfind from position 0 finds only a match at the very start, so this is a prefix test; an
        // empty folder name matches every file.
        EXPECT_EQ(std::string(image.file).rfind(kind->folder, 0), 0u)
            << image.id << " is a " << kind->kind << " but its file is " << image.file;
        // Compares addresses: the lookup must return the catalogue's own entry, not an equal copy.
        EXPECT_EQ(findEditorImage(image.id), &image);
    }
    EXPECT_EQ(idsOfFile.size(), 108u);
    for (const auto& [file, owners] : idsOfFile) {
        if (owners.size() > 1) {
            EXPECT_EQ(owners, (std::vector<int>{3042, 3044})) << file;
        }
    }
    // Indexing would add an empty entry for a missing name, so this comes after the count of
    // files.
    EXPECT_EQ(idsOfFile["knobs/KX_Osc_Pitch_Tune_Knob_30px.png"].size(), 2u);

    // 1006, 3003 and 10019 lie inside a kind's range: being in range does not put a number in the
    // catalogue.
    for (int absent : {0, 999, 1006, 2000, 3003, 10000, 10002, 10019, -1})
        EXPECT_EQ(findEditorImage(absent), nullptr) << absent;
}

TEST(EditorImages, CatalogueEqualsTheGeneratorsManifestRowForRow)
{
    const std::vector<ManifestRow> manifest = readManifest();
    const auto catalogue = editorImageCatalogue();
    // Equal sizes together with a found row for every catalogue entry leave no room for extra
    // manifest rows, given distinct identifiers.
    ASSERT_EQ(manifest.size(), catalogue.size()) << ZV_IMAGE_MANIFEST;
    // The manifest's order is the generator's; the catalogue's rises.
    std::map<int, const ManifestRow*> byId;
    for (const ManifestRow& row : manifest)
        byId[row.id] = &row;
    for (const EditorImage& image : catalogue) {
        const auto found = byId.find(image.id);
        ASSERT_NE(found, byId.end()) << image.id << " is not in the manifest";
        EXPECT_EQ(found->second->file, image.file) << image.id;
        EXPECT_EQ(found->second->frames, image.frames) << image.id;
    }
}

TEST(EditorImages, EveryFileLoadsWithWholeFrames)
{
    IGraphics g(nullptr);
    std::map<int, ManifestRow> manifest;
    for (const ManifestRow& row : readManifest())
        manifest[row.id] = row;
    for (const EditorImage& entry : editorImageCatalogue()) {
        const IBitmap image = loadEditorImage(g, entry.id);
        ASSERT_FALSE(image.Empty()) << entry.file;
        EXPECT_EQ(image.N, entry.frames) << entry.file;
        EXPECT_EQ(image.H % entry.frames, 0) << entry.file << " is " << image.H << " high";
        // An identifier missing from the manifest gives a row of zeros here, which no loaded
        // picture matches.
        EXPECT_EQ(image.W, manifest[entry.id].width) << entry.file;
        EXPECT_EQ(image.H, manifest[entry.id].height) << entry.file;
    }
}

TEST(EditorImages, TheTwoIdentifiersOfOneFileGiveTwoUsableImages)
{
    IGraphics g(nullptr);
    const IBitmap pitch = loadEditorImage(g, 3042);
    const IBitmap tune = loadEditorImage(g, 3044);
    ASSERT_FALSE(pitch.Empty());
    ASSERT_FALSE(tune.Empty());
    ASSERT_EQ(pitch.W, tune.W);
    ASSERT_EQ(pitch.H, tune.H);
    EXPECT_EQ(pitch.N, 128);
    EXPECT_EQ(tune.N, 128);
    for (int frame : {1, 64, 128})
        for (int y = 0; y < pitch.FrameHeight(); y += 3)
            for (int x = 0; x < pitch.W; x += 3)
                ASSERT_EQ(framePixel(pitch, frame, x, y), framePixel(tune, frame, x, y))
                    << "frame " << frame << " at (" << x << ", " << y << ")";
}

TEST(EditorImages, AnUnknownIdentifierIsAnEmptyImage)
{
    IGraphics g(nullptr);
    // In a debug build the block runs in a child process that must die with a message containing
    // the word; with NDEBUG it runs in place and the empty image is checked.
    EXPECT_DEBUG_DEATH(
        {
            const IBitmap image = loadEditorImage(g, 10003);
            EXPECT_TRUE(image.Empty());
        },
        "catalogue");
}

TEST(EditorImages, AnEditorWithoutItsPicturesIsBuiltInFull)
{
    const auto normal = makeEditorPlug();
    IGraphics& expected = *Access::graphics(*normal);

    TempDir emptyRoot;
    ASSERT_TRUE(emptyRoot.ok());
    // Declared outside the block so that the editor outlives the changed resource root, which is
    // restored when the block ends.
    std::unique_ptr<ZorbVexor> bare;
    {
        ScopedDefaultResourceRoot root(emptyRoot.path());
        bare = makeEditorPlug();
    }
    IGraphics& g = *Access::graphics(*bare);
    EXPECT_EQ(g.GetResourceRoot(), emptyRoot.path());
    EXPECT_EQ(g.NControls(), expected.NControls());
    EXPECT_EQ(Access::plugTabControls(*bare).size(), Access::plugTabControls(*normal).size());
    EXPECT_EQ(Access::scopeTabControls(*bare).size(), Access::scopeTabControls(*normal).size());
    EXPECT_EQ(Access::aboutTabControls(*bare).size(), Access::aboutTabControls(*normal).size());

    // Positions computed from a missing picture's width take 0.
    const IRECT& panel = g.GetControl(FrameIndices::kPanel)->GetRECT();
    EXPECT_EQ(panel.L, 630);
    EXPECT_EQ(panel.T, 18);
    EXPECT_EQ(panel.R - panel.L, 0);

    // The frame's pictures draw nothing: the badge's place keeps the cleared
    // surface.
    g.RenderAll();
    const lice::Surface full = fullRender(g);
    // (5, 400) shows the bare cleared surface here, because the background picture is missing as
    // well.
    EXPECT_EQ(full.pixel(80, 800), full.pixel(5, 400));
    EXPECT_EQ(full.pixel(540, 805), full.pixel(5, 400));

    // The next editor finds its pictures again.
    EXPECT_EQ(IGraphics::DefaultResourceRoot(), expected.GetResourceRoot());
}
