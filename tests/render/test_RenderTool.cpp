/*
 * Runs the built render tool through the shell and judges it from outside, by exit code, report
 * line and the WAV file it leaves. Each test makes its MIDI files in a temporary folder, so the
 * expected seconds follow from ticks: 480 per beat and two beats a second make 960 ticks a second.
 * Standard error is thrown away here, so only the code tells one kind of refusal from another.
 */
#include "MidiFileWriter.h"
#include "SoxTools.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the tool with arguments built from our own temporary paths; the
// exit code, and its standard output in out.
int runTool(const TempDir& dir, const std::string& args, std::string* out = nullptr)
{
    const std::string outFile = dir.file("stdout.txt");
    // The shell splits args, so callers must quote the paths in them. Each run overwrites the
    // stdout.txt of the run before.
    const int status = std::system((std::string(ZV_RENDER_PATH) + " " + args + " >" + SoxTools::quote(outFile) +
                                    " 2>/dev/null")
                                       .c_str());
    if (out)
        *out = readText(outFile);
    // -1 stands for a command that did not exit normally; no expected code equals it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(RenderTool, RendersAFileToTheEndOfItsTail)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // 120 beats per minute by default: the note-off at tick 1920 is at 2.0 s.
    Smf::MidiFileWriter writer(480);
    const int track = writer.addTrack();
    writer.addNote(track, 0, 1920, 0, 36, 120);
    const std::string mid = dir.file("song.mid");
    ASSERT_TRUE(writer.save(mid));
    const std::string wav = dir.file("song.wav");

    std::string line;
    ASSERT_EQ(runTool(dir, "-r 48000 -b 64 -o " + SoxTools::quote(wav) + " " + SoxTools::quote(mid), &line), 0);
    int rate = 0, block = 0, used = 0;
    double audio = 0, cpu = -1, rtf = -1, peak = 0, rms = 0;
    // The skipped %*s and the %n are not counted, so 7 is a full match. used is set only once the
    // timed text has been read as a single word, and it equals the line's length only if nothing
    // but white space follows that word.
    ASSERT_EQ(std::sscanf(line.c_str(), "rate=%d block=%d audio_s=%lf cpu_s=%lf rtf=%lf peak=%lf rms=%lf timed=%*s\n%n",
                          &rate, &block, &audio, &cpu, &rtf, &peak, &rms, &used),
              7)
        << line;
    EXPECT_EQ(used, static_cast<int>(line.size())) << "one line: " << line;
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(block, 64);
    // 2.0 s of song and the default tail of 2 s.
    EXPECT_NE(line.find("audio_s=4.00 "), std::string::npos) << line;
    EXPECT_GT(peak, 0.0);
    EXPECT_GT(rms, 0.0);
    EXPECT_GE(cpu, 0.0);

    // The report has been checked by now; without sox only the look into the WAV file is left out.
    if (!SoxTools::haveSox())
        GTEST_SKIP() << "sox is not installed";
    EXPECT_EQ(SoxTools::soxi(dir, "-r", wav), "48000");
    EXPECT_EQ(SoxTools::soxi(dir, "-c", wav), "2");
    // 4 s * 48000 frames, counted per channel.
    EXPECT_EQ(SoxTools::soxi(dir, "-s", wav), "192000");
}

TEST(RenderTool, ExitCodes)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string bad = dir.file("bad.mid");
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("MThx not a MIDI file", f);
    std::fclose(f);
    Smf::MidiFileWriter writer(480);
    writer.addNote(writer.addTrack(), 0, 10, 0, 60, 100);
    const std::string good = dir.file("good.mid");
    ASSERT_TRUE(writer.save(good));

    // 1 stands for bad arguments, 2 for an input that cannot be used, 3 for an output that cannot
    // be written. Program 127 is accepted while 200 and -1 are not.
    const struct {
        std::string args;
        int code;
    } rows[] = {
        {"", 1},
        {"-r 0 " + SoxTools::quote(good), 1},
        {"-b 1.5 " + SoxTools::quote(good), 1},
        {"-t nan " + SoxTools::quote(good), 1},
        {SoxTools::quote(bad), 2},
        {SoxTools::quote(dir.file("missing.mid")), 2},
        {"-t 0 -o " + SoxTools::quote(dir.file("no/such/folder/out.wav")) + " " + SoxTools::quote(good), 3},
        {"-p 200 " + SoxTools::quote(good), 1},
        {"-p -1 " + SoxTools::quote(good), 1},
        {"-p 2.5 " + SoxTools::quote(good), 1},
        {"-t 0 -p 127 " + SoxTools::quote(good), 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(runTool(dir, row.args), row.code) << row.args;
}

// The factory program restored before the song plays.
TEST(RenderTool, PlaysTheChosenFactoryProgram)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    Smf::MidiFileWriter writer(480);
    writer.addNote(writer.addTrack(), 0, 480, 0, 48, 110);
    const std::string mid = dir.file("note.mid");
    ASSERT_TRUE(writer.save(mid));
    auto rmsOf = [&](const std::string& args) {
        std::string line;
        EXPECT_EQ(runTool(dir, "-t 0.5 " + args + " " + SoxTools::quote(mid), &line), 0) << args;
        // The number is read back from the printed line, past the four characters of "rms=", so
        // equal lines give doubles that compare equal. -1.0 marks a missing field, as no rms is
        // negative.
        const std::size_t at = line.find("rms=");
        return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + 4);
    };
    const double first = rmsOf("");
    EXPECT_EQ(rmsOf("-p 0"), first) << "slot 0 is the default";
    const double fifth = rmsOf("-p 5");
    EXPECT_GT(fifth, 0.0);
    EXPECT_NE(fifth, first);
}
