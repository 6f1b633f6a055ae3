// Preset files: the bytes written, and the reader's tests one by one.

#include "PluginFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

using namespace Kraxwerke;

namespace {

// Saves presets as .fxp files, edits their bytes and loads them back, checking both the layout
// written and what the reader accepts. A file has a 56-byte header followed either by a sized
// chunk holding the plug-in's state or by 157 floats. The helpers patch header fields in place,
// and paramFile builds the second form from a file of the first. After a refused load, state and
// preset name must be untouched; after an accepted one, they must match the file.
class PresetFile : public PluginFolderFixture {};

// Reads the most significant byte first: 00 00 29 7C gives 0x297C, or 10620. Each byte is widened
// to unsigned before shifting, so a high byte of 0x80 or more does not run into a sign bit.
uint32_t getBig(const Bytes& b, int at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}

// Overwrites four existing bytes and never grows the buffer, so at + 3 must lie inside it.
void putBig(Bytes& b, int at, uint32_t v)
{
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

// Copies four characters without the terminator, which would otherwise spill into the next field.
void putCode(Bytes& b, int at, const char* code)
{
    std::memcpy(b.data() + at, code, 4);
}

// The parameter form: the header of a written file, then one big-endian
// float per parameter.
Bytes paramFile(const Bytes& written, float value)
{
    // Keeps the name, identifier and counts of a real file. The total follows from 56 + 157 * 4 =
    // 684 bytes, and the size field must say the same.
    Bytes file(written.begin(), written.begin() + 56);
    putCode(file, 8, "FxCk");
    putBig(file, 4, 684);
    file.resize(684);
    for (int tag = 0; tag < 157; ++tag) {
        // These seven stay 0 because a link or sync that is switched on makes its handler rewrite
        // rates, and the values read back would no longer be those in the file.
        const bool linkOrSync = tag == 14 || tag == 15 || tag == 36 || tag == 37 || tag == 58 || tag == 59 || tag == 132;
        // The float's bit pattern is stored, not its number: 0.25f becomes 3E 80 00 00.
        putBig(file, 56 + 4 * tag, std::bit_cast<uint32_t>(linkOrSync ? 0.0f : value));
    }
    return file;
}

} // namespace

TEST_F(PresetFile, GoldenBytes)
{
    const std::string path = dir.file("slot0.fxp");
    ASSERT_TRUE(plug().SaveProgAsFXP(path));
    const Bytes file = readFile(path);
    // 68 bytes before the state plus 10552 bytes of state. The chunk size of 10560 counts the
    // state and the 8-byte marker and version in front of it.
    ASSERT_EQ(file.size(), 10620u);
    const Bytes head = {0x43, 0x63, 0x6E, 0x4B, 0x00, 0x00, 0x29, 0x7C, 0x46, 0x50, 0x43, 0x68, 0x00, 0x00,
                        0x00, 0x01, 0x7A, 0x76, 0x31, 0x39, 0x00, 0x00, 0x2A, 0x94, 0x00, 0x00, 0x00, 0x9D,
                        // "Basic Bass Drum 1" and 11 zero bytes
                        0x42, 0x61, 0x73, 0x69, 0x63, 0x20, 0x42, 0x61, 0x73, 0x73, 0x20, 0x44, 0x72, 0x75,
                        0x6D, 0x20, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        // chunk size, framework marker and version
                        0x00, 0x00, 0x29, 0x40, 0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
    ASSERT_EQ(head.size(), 68u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));
    EXPECT_TRUE(std::equal(file.begin() + 68, file.end(), stateOf(plug()).begin()));

    plug().ModifyCurrentPreset(std::string(40, 'L').c_str());
    ASSERT_TRUE(plug().SaveProgAsFXP(path));
    const Bytes named = readFile(path);
    // The name field spans bytes 28 to 55. Of 40 letters 27 are kept, leaving the last byte as
    // terminator; without it this would read 28.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(named.data() + 28)), std::string(27, 'L'));

    EXPECT_FALSE(plug().SaveProgAsFXP(""));
    // Saving does not create a missing folder.
    EXPECT_FALSE(plug().SaveProgAsFXP(dir.file("missing/a.fxp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(PresetFile, ReaderTable)
{
    // Written from a state unlike slot 0's, under a name of its own.
    plug().SetParameterFromGUI(4, 0.125);
    plug().ModifyCurrentPreset("Saved Sound");
    const std::string writtenPath = dir.file("saved.fxp");
    ASSERT_TRUE(plug().SaveProgAsFXP(writtenPath));
    const Bytes written = readFile(writtenPath);
    // The state that the accepted chunk files have to reproduce.
    const Bytes saved = stateOf(plug());
    ASSERT_EQ(written.size(), 10620u);

    // Each row edits its own copy, so no change carries over into another row.
    auto edited = [&](auto change) {
        Bytes b = written;
        change(b);
        return b;
    };
    // Removes bytes 60 to 67 and lowers both sizes by those 8 bytes: 10620 to 10612 for the file,
    // 10560 to 10552 for the chunk. The reader has to take the bare state as well.
    auto withoutMarker = [&] {
        Bytes b = written;
        b.erase(b.begin() + 60, b.begin() + 68);
        putBig(b, 4, 10612);
        putBig(b, 56, 10552);
        return b;
    };
    const Bytes fxck = paramFile(written, 0.25f);
    // Most rows alter one field of a valid file, so a refusal points at the test for that field.
    // Header fields are big-endian, but the state inside the chunk has its low byte first: writing
    // 0x49 at byte 68 turns the first int32 into 0x1449, or 5193.
    const struct {
        const char* what;
        Bytes bytes;
        bool accepted;
    } rows[] = {
        {"the written file", written, true},
        {"byte size 10612", edited([](Bytes& b) { putBig(b, 4, 10612); }), true},
        {"marker removed", withoutMarker(), true},
        {"55 bytes", Bytes(written.begin(), written.begin() + 55), false},
        {"1048577 bytes", edited([](Bytes& b) { b.resize(1048577); }), false},
        {"CcnJ", edited([](Bytes& b) { putCode(b, 0, "CcnJ"); }), false},
        {"format version 2", edited([](Bytes& b) { putBig(b, 12, 2); }), false},
        {"identifier zv18", edited([](Bytes& b) { putCode(b, 16, "zv18"); }), false},
        {"version 10901", edited([](Bytes& b) { putBig(b, 20, 10901); }), false},
        {"count 156", edited([](Bytes& b) { putBig(b, 24, 156); }), false},
        {"byte size 0 with FPCh", edited([](Bytes& b) { putBig(b, 4, 0); }), false},
        {"byte size 12345", edited([](Bytes& b) { putBig(b, 4, 12345); }), false},
        {"chunk size 10559", edited([](Bytes& b) { putBig(b, 56, 10559); }), false},
        {"chunk size 0xFFFFFFFF", edited([](Bytes& b) { putBig(b, 56, 0xFFFFFFFF); }), false},
        {"remainder 10551", edited([](Bytes& b) {
             // One byte is dropped and both sizes are lowered to agree, so only the state's own
             // length is wrong: 10559 less the 8 marker bytes leaves 10551.
             b.pop_back();
             putBig(b, 4, 10619);
             putBig(b, 56, 10559);
         }),
         false},
        {"first int32 5193", edited([](Bytes& b) { b[68] = 0x49; }), false},
        {"count 668", edited([](Bytes& b) { b[68 + 5196] = 0x9C; }), false},
        {"FxCk with byte size 0", [&] { Bytes b = fxck; putBig(b, 4, 0); return b; }(), true},
        {"FxCk of 683 bytes", Bytes(fxck.begin(), fxck.end() - 1), false},
        {"FxCk of 685 bytes", [&] { Bytes b = fxck; b.push_back(0); putBig(b, 4, 685); return b; }(), false},
        {"FxCk with 1.01", [&] { Bytes b = fxck; putBig(b, 56 + 40, std::bit_cast<uint32_t>(1.01f)); return b; }(),
         false},
        {"FxCk with NaN",
         [&] { Bytes b = fxck; putBig(b, 56 + 80, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())); return b; }(),
         false},
        {"kind FBCh", edited([](Bytes& b) { putCode(b, 8, "FBCh"); }), false},
    };
    const std::string path = dir.file("case.fxp");
    for (const auto& row : rows) {
        ASSERT_TRUE(plug().RestorePreset(0));
        // Taken again for each row, because an accepted load also changes what the slot holds.
        const Bytes before = stateOf(plug());
        writeFile(path, std::vector<unsigned char>(row.bytes.begin(), row.bytes.end()));
        EXPECT_EQ(plug().LoadProgFromFXP(path), row.accepted) << row.what;
        if (!row.accepted) {
            EXPECT_EQ(stateOf(plug()), before) << row.what;
            EXPECT_STREQ(plug().GetPresetName(0), "Basic Bass Drum 1") << row.what;
        } else if (row.bytes.size() > 684) {
            // Compares chunk files only. The 684-byte parameter form carries other values, and a
            // separate test covers it.
            EXPECT_EQ(stateOf(plug()), saved) << row.what;
            EXPECT_STREQ(plug().GetPresetName(0), "Saved Sound") << row.what;
            EXPECT_EQ(plug().GetParam(4)->Value(), 0.125) << row.what;
        }
        // An accepted row leaves the name from its file behind, while a refused row expects this
        // one.
        plug().ModifyCurrentPreset("Basic Bass Drum 1");
    }
    ASSERT_TRUE(plug().RestorePreset(0));
    const Bytes before = stateOf(plug());
    // A missing file, a folder and an empty path.
    for (const std::string& missing : {dir.file("missing.fxp"), dir.path(), std::string()})
        EXPECT_FALSE(plug().LoadProgFromFXP(missing)) << missing;
    EXPECT_EQ(stateOf(plug()), before);
}

TEST_F(PresetFile, ParameterFormSetsValuesAndKeepsCurveAndConfiguration)
{
    const std::string writtenPath = dir.file("base.fxp");
    ASSERT_TRUE(plug().SaveProgAsFXP(writtenPath));
    Bytes file = paramFile(readFile(writtenPath), 0.25f);
    // The seventh byte is the terminator; without it the rest of the old, longer name would
    // follow.
    std::memcpy(file.data() + 28, "Params", 7);
    const std::string path = dir.file("params.fxp");
    writeFile(path, std::vector<unsigned char>(file.begin(), file.end()));

    const Bytes before = stateOf(plug());
    ASSERT_TRUE(plug().LoadProgFromFXP(path));
    const Bytes after = stateOf(plug());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + ChunkAt::kParams, after.begin()))
        << "configuration and curve unchanged";
    for (int tag = 0; tag < 157; ++tag) {
        // 144..151 have the framework's undefined form, whose step of 1
        // rounds every value to 0 or 1.
        if (tag >= 144 && tag <= 151)
            continue;
        // Taken from the file rather than written as 0.25, so the link and sync parameters are
        // expected at 0.
        const float expected = std::bit_cast<float>(getBig(file, 56 + 4 * tag));
        EXPECT_NEAR(plug().GetParam(tag)->GetNormalized(), expected, 1e-7) << tag;
    }
    EXPECT_STREQ(plug().GetPresetName(0), "Params");
    ASSERT_TRUE(plug().RestorePreset(0));
    EXPECT_EQ(stateOf(plug()), after) << "the slot holds the new state";
    plug().ModifyCurrentPreset("Basic Bass Drum 1");
}

TEST_F(PresetFile, AFullHeaderNameAndAnotherObject)
{
    const std::string path = dir.file("full.fxp");
    plug().SetParameterFromGUI(9, 0.3);
    plug().SetParameterFromGUI(100, 0.8);
    ASSERT_TRUE(plug().SaveProgAsFXP(path));
    const Bytes saved = stateOf(plug());
    Bytes file = readFile(path);
    // Fills the name field to its last byte, so no terminator is left in it. The reader has to
    // stop after 28 characters by itself, one more than the writer stores.
    std::memset(file.data() + 28, 'N', 28);
    writeFile(path, std::vector<unsigned char>(file.begin(), file.end()));

    // A new object has none of the edited values, so they can only come from the file.
    const auto other = Access::make();
    ASSERT_TRUE(other->LoadProgFromFXP(path));
    EXPECT_EQ(std::string(other->GetPresetName(0)), std::string(28, 'N'));
    const Bytes loaded = stateOf(*other);
    ASSERT_EQ(loaded.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + ChunkAt::kParams, loaded.begin()));
    for (int tag = 0; tag < 157; ++tag) {
        const double was = getDouble(saved, ChunkAt::param(tag));
        const double is = getDouble(loaded, ChunkAt::param(tag));
        // The three cutoff parameters may differ by rounding from conversion between scales; the
        // others must return exactly.
        if (tag == 9 || tag == 31 || tag == 53)
            EXPECT_NEAR(is, was, 1e-12) << tag;
        else
            EXPECT_EQ(is, was) << tag;
    }
}
