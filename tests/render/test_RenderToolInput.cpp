/*
 * Starts the render tool as a process of its own and checks exit code, standard output and
 * standard error separately. The fixture builds a valid MIDI file, an empty folder and a named
 * pipe before each test; the tests then cut, lengthen or patch MIDI data to reach the refusals. A
 * refusal has to be one line on standard error and leave no file behind, while a good run reports
 * on standard output and keeps standard error empty unless that is a terminal.
 */
#include "AppLauncher.h"
#include "MidiFileWriter.h"
#include "SoxTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// The render tool's input: files, arguments and output targets, each made by
// the test in its own folder.
class RenderToolInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        Smf::MidiFileWriter writer(480);
        // 480 ticks at 480 per beat and the default 120 beats per minute last 0.5 s; the expected
        // audio lengths below rest on this.
        writer.addNote(writer.addTrack(), 0, 480, 0, 48, 100);
        ASSERT_TRUE(writer.save(good));
        std::filesystem::create_directory(folder);
        // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
        // tool has to recognise the pipe without waiting, or the run ends without an exit code.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }

    struct Run {
        // Empty when the tool crashed or was still running at the time limit, so check it before
        // reading it.
        std::optional<int> code;
        std::string out;
        std::string err;
    };
    // Arguments go in as a list, one string each, so paths need no quoting and an empty string can
    // be an argument.
    Run run(const std::vector<std::string>& args)
    {
        AppLauncher tool(ZV_RENDER_PATH, {}, dir.path(), args);
        Run result;
        result.code = tool.waitForExit(120s);
        result.out = tool.out();
        result.err = tool.err();
        return result;
    }

    // Declared first: the initialisers of the paths below call dir.file, and members are built in
    // the order of their declaration.
    TempDir dir;
    const std::string good = dir.file("good.mid");
    const std::string folder = dir.file("folder");
    const std::string fifo = dir.file("fifo");
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(RenderToolInput, EveryRefusalIsOneLineAndWritesNothing)
{
    const std::string big = dir.file("big.mid");
    writeFile(big, {});
    // 17 MiB, one more than the limit. Growing the file fills it with zeros, so it has no header
    // either, yet the expected message names the size.
    std::filesystem::resize_file(big, 17u << 20);
    const std::vector<unsigned char> whole = readFile(good);
    // Cut inside the header, inside the note-off before the end of the
    // track, and between the note-on and the note-off. The track is 13
    // bytes: note-on 4, note-off 5, end of track 4.
    ASSERT_EQ(whole.size(), 14u + 8u + 13u);
    const std::string cutHeader = dir.file("cut-header.mid");
    writeFile(cutHeader, {whole.begin(), whole.begin() + 10});
    // Leaves 7 track bytes, the note-on and 3 of the note-off's 5. The track header still promises
    // 13, so 6 are missing.
    const std::string truncated = dir.file("truncated.mid");
    writeFile(truncated, {whole.begin(), whole.end() - 6});
    // Leaves just the 4 bytes of the note-on. The cut falls between two events, so only the
    // promised length shows that 9 bytes are missing.
    const std::string cutBetween = dir.file("cut-between-events.mid");
    writeFile(cutBetween, {whole.begin(), whole.end() - 9});
    // 3 000 000 ticks at 960 per second: 3125 s, beyond 134217728 frames at
    // 44100 Hz.
    Smf::MidiFileWriter longWriter(480);
    // With the default tail of 2 s this makes 3127 s * 44100 = 137900700 frames. The limit of
    // 134217728 frames at 16 bytes each is 2 GiB, reached after 3043.5 s.
    longWriter.addNote(longWriter.addTrack(), 0, 3000000, 0, 48, 100);
    const std::string longSong = dir.file("long.mid");
    ASSERT_TRUE(longWriter.save(longSong));
    const std::string missingFolder = dir.file("no/such/folder/out.wav");

    // The codes sort the refusals: 1 for arguments and for a song too long to render, 2 for the
    // input file, 3 for the output file. Reading /dev/zero never comes to an end, so that row has
    // to be turned down by its kind.
    const struct Row {
        std::vector<std::string> args;
        int code;
        // The first line of standard error, or its start where the rest
        // depends on the machine.
        std::string line;
        bool prefix = false;
    } rows[] = {
        {{folder}, 2, "zv_render: " + folder + ": not a regular file"},
        {{"/dev/zero"}, 2, "zv_render: /dev/zero: not a regular file"},
        {{fifo}, 2, "zv_render: " + fifo + ": not a regular file"},
        {{big}, 2, "zv_render: " + big + ": larger than 16 MiB"},
        {{cutHeader}, 2, "zv_render: " + cutHeader + ": file too short for its header"},
        {{truncated}, 2, "zv_render: " + truncated + ": track 1 cut off: 6 of its 13 bytes missing"},
        {{cutBetween}, 2, "zv_render: " + cutBetween + ": track 1 cut off: 9 of its 13 bytes missing"},
        {{dir.file("missing.mid")}, 2, "zv_render: " + dir.file("missing.mid") + ": No such file or directory"},
        {{"-r", "0", good}, 1, "zv_render: sample rate 0 is outside 8000..384000"},
        {{"-r", "500000", good}, 1, "zv_render: sample rate 500000 is outside 8000..384000"},
        {{"-r", "44100.5", good}, 1, "zv_render: sample rate 44100.5 is not a whole number"},
        {{"-r", "fast", good}, 1, "zv_render: sample rate \"fast\" is not a number"},
        {{"-b", "0", good}, 1, "zv_render: block size 0 is outside 1..8192"},
        {{"-b", "1.5", good}, 1, "zv_render: block size 1.5 is not a whole number"},
        {{"-t", "-1", good}, 1, "zv_render: tail -1 is outside 0..3600"},
        {{"-t", "nan", good}, 1, "zv_render: tail \"nan\" is not a number"},
        {{"-t", "1e999", good}, 1, "zv_render: tail \"1e999\" is not a number"},
        {{"-p", "1.5", good}, 1, "zv_render: program 1.5 is not a whole number"},
        {{"-p", "200", good}, 1, "zv_render: no factory program 200 (0..", true},
        {{"-q", good}, 1, "zv_render: unknown option -q"},
        {{good, good}, 1, "zv_render: one MIDI file only, not also " + good},
        {{good, "-r"}, 1, "zv_render: -r needs a value"},
        {{}, 1, "zv_render: no MIDI file given"},
        {{"-o", "", good}, 1, "zv_render: -o needs a file name"},
        {{"-o", "/sys/zv_render.wav", good}, 3, "zv_render: cannot write /sys/zv_render.wav: ", true},
        {{"-o", missingFolder, good}, 3, "zv_render: cannot write " + missingFolder + ": No such file or directory"},
        {{"-o", folder, good}, 3, "zv_render: cannot write " + folder + ": not a regular file"},
        {{"-o", fifo, good}, 3, "zv_render: cannot write " + fifo + ": not a regular file"},
        {{longSong}, 1,
         "zv_render: a render of 3127.0 s (137900700 frames at 44100 Hz) is beyond the limit of 134217728 frames "
         "(2 GiB of samples, 3043.5 s at this rate)"},
    };
    const std::string out = dir.file("out.wav");
    for (const Row& row : rows) {
        // The output goes in front because a row may end with an option that lacks its value:
        // after good and "-r", an appended -o would be taken as the rate. It also turns the empty
        // row into a call with arguments, which gets the message about the missing file instead of
        // the usage.
        std::vector<std::string> args = row.args;
        // An output that no refusal may write; rows about -o bring their own.
        if (std::find(args.begin(), args.end(), "-o") == args.end())
            args.insert(args.begin(), {"-o", out});
        const Run result = run(args);
        const std::string shown = ::testing::PrintToString(args);
        ASSERT_TRUE(result.code.has_value()) << "crashed or hung: " << shown << "\n" << result.err;
        EXPECT_EQ(*result.code, row.code) << shown;
        if (row.prefix)
            EXPECT_EQ(firstLine(result.err).substr(0, row.line.size()), row.line) << shown;
        else
            EXPECT_EQ(firstLine(result.err), row.line) << shown;
        // The first newline must also be the last character. An empty text would pass, since npos
        // equals 0 - 1 in this type, but the comparison above has failed by then.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_FALSE(std::filesystem::exists(out)) << shown;
        EXPECT_FALSE(std::filesystem::exists("/sys/zv_render.wav"));
        // The rows use folder both as input and as output target, and neither may put a file into
        // it.
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << shown;
    }
    // Missing parent folders are not created for an output path.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

// Only a cut file is refused: a whole track that lacks its end-of-track
// event plays to its last event and the tail.
TEST_F(RenderToolInput, ACompleteTrackWithoutItsEndOfTrackPlays)
{
    // The track without its last 4 bytes, and its header saying 9.
    const std::vector<unsigned char> whole = readFile(good);
    ASSERT_EQ(whole.size(), 14u + 8u + 13u);
    std::vector<unsigned char> bytes(whole.begin(), whole.end() - 4);
    // The track chunk starts at byte 14 with a 4-byte tag and a 4-byte big-endian length. Its byte
    // 7 is the lowest of the length, so changing 13 to 9 touches no other byte.
    bytes[14 + 7] = 9;
    const std::string noEnd = dir.file("no-end-of-track.mid");
    writeFile(noEnd, bytes);
    const Run result = run({noEnd});
    EXPECT_EQ(result.code, std::optional<int>(0)) << result.err;
    EXPECT_EQ(result.err, "");
    // rfind at position 0 tests the start of the text. 0.5 s of note and the 2 s tail make 2.50.
    EXPECT_EQ(result.out.rfind("rate=44100 block=32 audio_s=2.50 ", 0), 0u) << result.out;
}

TEST_F(RenderToolInput, HelpAndNoArgumentsShowTheUsage)
{
    for (const char* flag : {"-h", "--help"}) {
        const Run help = run({flag});
        EXPECT_EQ(help.code, std::optional<int>(0)) << flag;
        EXPECT_EQ(help.err, "") << flag;
        EXPECT_EQ(firstLine(help.out),
                  "usage: zv_render [-r RATE] [-b BLOCK] [-t TAIL_S] [-p PROGRAM] [-o OUT.wav] FILE.mid");
        for (const char* text : {"(default 44100)", "(default 32)", "(default 2)", "(default 0)", "16 MiB",
                                 "-p PROGRAM  factory program played, 0..127,"})
            EXPECT_NE(help.out.find(text), std::string::npos) << text << " in\n" << help.out;
    }
    // Without arguments the same usage counts as an error: code 1 and standard error, where the
    // help asked for gives 0 and standard output.
    const Run bare = run({});
    EXPECT_EQ(bare.code, std::optional<int>(1));
    EXPECT_EQ(firstLine(bare.err), "usage: zv_render [-r RATE] [-b BLOCK] [-t TAIL_S] [-p PROGRAM] [-o OUT.wav] FILE.mid");
}

// A render past 10 s counts its seconds on a terminal, and only there.
TEST_F(RenderToolInput, ProgressOnlyOnATerminal)
{
    // 0.5 s of note and 11 s of tail are 11.5 s, past the 10 s mark, but standard error is not a
    // terminal here.
    const Run plain = run({"-t", "11", good});
    EXPECT_EQ(plain.code, std::optional<int>(0));
    EXPECT_EQ(plain.err, "");

    // script(1) gives the tool a terminal and copies what it shows into a
    // file.
    const std::string typescript = dir.file("typescript");
    const std::string command = std::string(ZV_RENDER_PATH) + " -t 11 " + SoxTools::quote(good);
    // -e makes script return the tool's own exit code. -c takes the command as one string for a
    // shell, hence the quoted path above.
    AppLauncher terminal("/usr/bin/script", {}, dir.path(), {"-qec", command, typescript});
    ASSERT_EQ(terminal.waitForExit(120s), std::optional<int>(0)) << terminal.err();
    const std::string shown = readText(typescript);
    EXPECT_NE(shown.find("\rzv_render: 0 of 12 s rendered"), std::string::npos) << shown;
    // The terminal turns a newline into \r\n, so this also checks that the report begins on a
    // fresh line after the last count.
    EXPECT_NE(shown.find(" s rendered\r\nrate=44100 block=32 audio_s=11.50 "), std::string::npos) << shown;
}

} // namespace
