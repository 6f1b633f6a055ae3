// Texts written into fields of a fixed byte length: a name or path that does
// not fit is cut after the last whole UTF-8 character that fits, and bytes
// that form no character are cut where the field ends, as they always were.

#include "IParam.h"
#include "PluginFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace Kraxwerke;

namespace {

// A text whose filler ends `back` bytes before a field's limit, followed by
// the tail; `kept` bytes of the tail come back.
struct Row {
    const char* what;
    std::size_t back;
    std::string tail;
    std::size_t kept;
    std::string fill = "a";
};

const Row kRows[] = {
    {"ASCII up to the limit", 1, "x", 1},
    {"ASCII over the limit", 1, "xy", 1},
    {"two-byte character up to the limit", 2, "\xC3\xA4", 2},
    {"two-byte character across the limit", 1, "\xC3\xA4", 0},
    {"two-byte characters throughout, the last across the limit", 1, "\xC3\xA4", 0, "\xC3\xA4"},
    {"three-byte character, one byte before the limit", 1, "\xE2\x82\xAC", 0},
    {"three-byte character, two bytes before the limit", 2, "\xE2\x82\xAC", 0},
    {"three-byte character up to the limit, more after it", 3, "\xE2\x82\xAC" "x", 3},
    {"four-byte character, one byte before the limit", 1, "\xF0\x9F\x8E\xB5", 0},
    {"four-byte character, three bytes before the limit", 3, "\xF0\x9F\x8E\xB5", 0},
    {"four-byte character up to the limit", 4, "\xF0\x9F\x8E\xB5", 4},
    // Not UTF-8: cut at the limit.
    {"stray continuation bytes", 1, "\x80\x80", 1},
    {"a sequence broken off before the limit", 2, "\xE2\x82" "x", 2},
    {"an overlong form", 1, "\xC0\x80", 1},
    {"a surrogate", 2, "\xED\xA0\x80", 2},
};

// The filler is whole fill units, evened out with ASCII before them.
std::string textFor(const Row& row, std::size_t limit, const std::string& lead = "")
{
    const std::size_t filler = limit - row.back - lead.size();
    std::string text = lead + std::string(filler % row.fill.size(), 'a');
    while (text.size() < limit - row.back)
        text += row.fill;
    return text + row.tail;
}

std::string expectedFor(const Row& row, const std::string& text, std::size_t limit)
{
    return text.size() <= limit ? text : text.substr(0, limit - row.back + row.kept);
}

// The last bytes of each, since the texts run to a thousand bytes.
void expectCutTo(const std::string& got, const std::string& expected, const char* what)
{
    const auto tail = [](const std::string& text) {
        return testing::PrintToString(text.substr(text.size() - std::min<std::size_t>(text.size(), 6)));
    };
    EXPECT_TRUE(got == expected) << what << ": " << got.size() << " bytes ending in " << tail(got) << ", not "
                                 << expected.size() << " ending in " << tail(expected);
}

class FixedTextFields : public PluginFolderFixture {};

} // namespace

TEST_F(FixedTextFields, PresetFileNameThroughSaveAndLoad)
{
    constexpr std::size_t kNameLimit = 27;
    const std::string path = dir.file("name.fxp");
    for (const Row& row : kRows) {
        const std::string name = textFor(row, kNameLimit);
        plug().ModifyCurrentPreset(name.c_str());
        ASSERT_TRUE(plug().SaveProgAsFXP(path)) << row.what;
        plug().ModifyCurrentPreset("other");
        ASSERT_TRUE(plug().LoadProgFromFXP(path)) << row.what;
        expectCutTo(plug().GetPresetName(plug().GetCurrentPresetIdx()), expectedFor(row, name, kNameLimit), row.what);
    }
}

// A path the plug-in records goes into its 1024-byte field, travels in the
// state chunk and is restored from it.
TEST_F(FixedTextFields, RecordedPathThroughStateChunk)
{
    constexpr std::size_t kPathLimit = 1023;
    PlugConfig& config = Access::config(plug());
    for (const Row& row : kRows) {
        // Passes the extension check and names no file, which is still
        // recorded.
        const std::string path = textFor(row, kPathLimit, ".csv/");
        const std::string expected = expectedFor(row, path, kPathLimit);
        plug().ImportDistoCurve(path);
        expectCutTo(plug().GetLastSelectedDistoCurveFile(), expected, row.what);

        const Bytes state = stateOf(plug());
        PlugConfig::setText(config.lastSelectedDistoCurveFile, "");
        ASSERT_EQ(restore(plug(), state), ChunkAt::kSize) << row.what;
        expectCutTo(config.lastSelectedDistoCurveFile, expected, row.what);
    }
}

// A chunk from elsewhere may fill a whole field without a terminator.
TEST_F(FixedTextFields, StateChunkTextFillingItsField)
{
    constexpr std::size_t kField = 1024;
    const PlugConfig& config = Access::config(plug());
    for (const Row& row : kRows) {
        const std::string text = textFor(row, kField - 1);
        // The field holds all of it, or the chunk would have cut it already.
        if (text.size() > kField)
            continue;
        Bytes state = stateOf(plug());
        std::fill_n(state.begin() + ChunkAt::kReserved1, kField, 0);
        std::memcpy(state.data() + ChunkAt::kReserved1, text.data(), text.size());
        ASSERT_EQ(restore(plug(), state), ChunkAt::kSize) << row.what;
        expectCutTo(config.reserved1, expectedFor(row, text, kField - 1), row.what);
    }
}

TEST_F(FixedTextFields, CurrentPresetText)
{
    constexpr std::size_t kTextLimit = 127;
    const std::string number = "01: ";
    for (const Row& row : kRows) {
        const std::string name = textFor(row, kTextLimit - number.size());
        plug().ModifyCurrentPreset(name.c_str());
        expectCutTo(plug().GetCurrentPresetString(), expectedFor(row, number + name, kTextLimit), row.what);
    }
}

// A parameter's name, label, group and display texts go into fields of
// IParam::kMaxTextLength bytes; a display written for the host into the
// host's buffer, whatever its size.
TEST_F(FixedTextFields, ParameterTexts)
{
    constexpr std::size_t kTextLimit = IParam::kMaxTextLength;
    constexpr std::size_t kHostBuffer = 16;
    for (const Row& row : kRows) {
        const std::string text = textFor(row, kTextLimit);
        const std::string expected = expectedFor(row, text, kTextLimit);
        IParam param;
        param.InitEnum(text.c_str(), 0, 3, text.c_str(), text.c_str());
        param.SetDisplayText(0, text.c_str());
        const std::string shortText = textFor(row, kHostBuffer - 1);
        param.SetDisplayText(1, shortText.c_str());
        expectCutTo(param.GetNameForHost(), expected, row.what);
        expectCutTo(param.GetParamGroupForHost(), expected, row.what);
        expectCutTo(param.GetDisplayText(0), expected, row.what);
        // The label shows for a value without a display text.
        param.Set(2.0);
        expectCutTo(param.GetLabelForHost(), expected, row.what);

        char display[kHostBuffer];
        param.GetDisplayForHost(1.0, false, display, sizeof display);
        expectCutTo(display, expectedFor(row, shortText, kHostBuffer - 1), row.what);
    }
}
