/*
 * Checks the text form of a synth program from both sides: what the writer puts out, what the
 * reader makes of good, odd and broken lines, and what saving and loading do with bad paths. Most
 * tests write or spell out a text, pass it to the reader with a fresh program and a curve string,
 * then compare name, curve and the whole record. The two directions are not mirror images: filter
 * cutoff and bass-layer amount are written as their own values but come back normalised, so the
 * cycle tests map them through an IParam before writing again. A refused read must leave program
 * and curve as they were.
 */
#include "CommaLocale.h"
#include "DistortionFixture.h"
#include "IParam.h"
#include "KxRandom.h"
#include "ProgramFileFixture.h"
#include "SynthProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The writer appends to the string it is given, so this starts from an empty one and the result is
// exactly one program.
std::string written(const SynthProgram& program, const std::string& curve = "CURVE")
{
    std::string text;
    program.writeProgram(text, curve, "WAVE");
    return text;
}

// A default program's record as the reader leaves it before the first line.
KXSynthProgram readBase()
{
    KXSynthProgram r = SynthProgram().getSynthProgram();
    r.fm.rmOsc2 = 0.0;
    r.osc1params.lfoWaveWidth = 0.0;
    r.osc2params.lfoWaveWidth = 0.0;
    r.osc3params.lfoWaveWidth = 0.0;
    return r;
}

// The two parameters whose record values are not normalised, as the editor
// defines them; the plug-in core maps a loaded n back through them.
IParam bassLayerParam()
{
    IParam p;
    // The last argument makes this a straight line: half of the range is n = 0.5, matching the
    // reader row that turns 0.6295 into 0.5.
    p.InitDouble("Bass Layer", 0.0, 0.0, SynthProgram::kBassLayerAmountMax, 0.001, "", "", 1.0);
    return p;
}

IParam filterCutoffParam()
{
    IParam p;
    // The 5.0 bends the scale to 20 + 20980 * n^5, the same formula the round-trip test spells out
    // by hand. So 1000 Hz sits at (980 / 20980)^(1/5), about 0.542.
    p.InitDouble("Cutoff", 21000.0, 20.0, 21000.0, 1.0, "Hz", "", 5.0);
    return p;
}

// The parameter is taken by value, so setting it here changes a private copy.
double throughParam(IParam param, double n)
{
    param.SetNormalized(n);
    return param.Value();
}

} // namespace

TEST(ProgramFileFormat, GoldenWriterOutput)
{
    const std::string golden = goldenText();
    // The golden file is checked before it is used as the yardstick, so a cut or
    // line-end-converted copy shows up here and not as a writer difference further down.
    ASSERT_EQ(std::count(golden.begin(), golden.end(), '\n'), 160);
    EXPECT_EQ(golden.find('\r'), std::string::npos);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(SynthProgram().saveProgram(dir.file("p.kx"), "CURVE", "WAVE"));
    EXPECT_EQ(readText(dir.file("p.kx")), golden);

    // Text already in the string must stay in front of the program: the writer adds to its target
    // and does not clear it.
    std::string appended = "before\n";
    SynthProgram().writeProgram(appended, "CURVE", "WAVE");
    EXPECT_EQ(appended, "before\n" + golden);
}

TEST(ProgramFileFormat, WriterNumbersAndNames)
{
    struct Row {
        int tag;
        double value;
        const char* line;
    };
    // Numbers come out with six significant digits and an exponent when very large or small, as
    // 123456789 gives 1.23457e+08. A type selector is turned into an index by 42: 41/42 is the
    // last name, -0.001 still lands on index 0, while 1.0 (index 42), NaN and 1e300 have no entry
    // and get the general word "Distortion".
    const Row rows[] = {
        {Synth::kOscVolume1, 0.7079457843841379, "OscVolume1 = 0.707946;\n"},
        {Synth::kFilterCutoff, 21000.0, "FilterCutoff = 21000;\n"},
        {Synth::kOscVolume1, 1e-5, "OscVolume1 = 1e-05;\n"},
        {Synth::kFilterCutoff, 123456789.0, "FilterCutoff = 1.23457e+08;\n"},
        {Synth::kOscVolume1, -0.0, "OscVolume1 = -0;\n"},
        {Synth::kDistortionType, 1.0, "DistortionType = Distortion;\n"},
        {Synth::kDistortionType, kNaN, "DistortionType = Distortion;\n"},
        {Synth::kDistortionType, -0.001, "DistortionType = Linear;\n"},
        {Synth::kDistortionType, 41.0 / 42.0, "DistortionType = Thrashcore/RAVLOK;\n"},
        {Synth::kDistortionType, 1e300, "DistortionType = Distortion;\n"},
    };
    for (const Row& r : rows) {
        // The value goes straight into the record because setParameterValue holds values to 0..1,
        // which would keep 21000, -0.001 and NaN from reaching the writer.
        SynthProgram program;
        *program.getSynthProgram().getParamField(r.tag) = r.value;
        EXPECT_NE(written(program).find(r.line), std::string::npos) << r.line;
    }

    SynthProgram named;
    // A semicolon would end the value early and a line break would start a new line, so all three
    // characters turn into spaces.
    named.setProgramName("A;B\nC\rD");
    const std::string text = written(named);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // "starts with" test.
    EXPECT_EQ(text.rfind("Name = A B C D;\n", 0), 0u);
    // The count is the golden file's own, so the line breaks in the name added no lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 160);
    SynthProgram loaded;
    std::string curve;
    ASSERT_TRUE(readFrom(loaded, text, curve));
    EXPECT_EQ(loaded.getProgramName(), "A B C D");
}

TEST(ProgramFileFormat, TextIgnoresTheLocale)
{
    // The expected text is fetched before the locale object exists, so the yardstick is read under
    // the normal locale.
    const std::string golden = goldenText();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    CommaLocale comma;
    // Without a comma locale in effect the checks below would pass without testing anything, hence
    // a hard stop.
    ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;

    ASSERT_TRUE(SynthProgram().saveProgram(dir.file("p.kx"), "CURVE", "WAVE"));
    EXPECT_EQ(readText(dir.file("p.kx")), golden);
    SynthProgram program;
    std::string curve;
    // A locale-bound number parser would stop at the point in "0.5" and store 0, and a
    // locale-bound printer would write "0,3000" in the snippet below.
    ASSERT_TRUE(readFrom(program, "Name = T;\nOscVolume1 = 0.5;\n", curve));
    EXPECT_EQ(program.getSynthProgram().osc1params.volume, 0.5);
    EXPECT_NE(wdlSnippet(SynthProgram()).find("    0.3000, // OscVolume1\n"), std::string::npos);
}

TEST(ProgramFileFormat, SaveReportsFailure)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const SynthProgram program;
    EXPECT_FALSE(program.saveProgram("", "CURVE", "WAVE"));
    EXPECT_FALSE(program.saveProgram(dir.file("missing/p.kx"), "CURVE", "WAVE"));
    // A failed save must not create the directory that was missing.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    EXPECT_FALSE(program.saveProgram(dir.path(), "CURVE", "WAVE"));
    // This Linux device opens normally but fails writes as if the disk were full, so the error
    // appears after the open has succeeded. The existence check keeps the next line from failing
    // merely because the path is absent.
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    EXPECT_FALSE(program.saveProgram("/dev/full", "CURVE", "WAVE"));
    // The same program and texts save well to a good path, so the failures above come from the
    // paths.
    EXPECT_TRUE(program.saveProgram(dir.file("p.kx"), "CURVE", "WAVE"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("p.kx")));
}

// Each row is read between "Name = T;" and the carrier line "Gate = 0.25;",
// into a default program. The record must equal the default, less the four
// fields every read clears, with the carrier and the row's one field.
TEST(ProgramFileFormat, ReaderLines)
{
    // A row that gives no tolerance gets 0, which demands an exact match.
    struct Row {
        const char* line;
        int tag;
        double stored;
        double tolerance = 0.0;
    };
    const double kept = 0.3; // the default program's oscillator volume
    // The key ends one character before "=", so a missing or doubled space there makes a different
    // key and the line is ignored. Finite numbers are held to 0..1, but nan, inf and 1e999 all
    // give 0, not the nearest end. Cutoffs up to 1 count as already normalised; larger ones are
    // taken as Hz, so 20 gives 0 and 21000 gives 1. Names become index over divisor, as HP 12dB
    // gives 8/13. Rows that store nothing name kGate with 0.25, the carrier's own value.
    const Row rows[] = {
        {"OscVolume1= 0.5;", Synth::kOscVolume1, kept}, // key "OscVolume"
        {"OscVolume1 = 0.5;", Synth::kOscVolume1, 0.5},
        {"OscVolume1 = 1.5;", Synth::kOscVolume1, 1.0},
        {"OscVolume1 = -3;", Synth::kOscVolume1, 0.0},
        {"OscVolume1 = abc;", Synth::kOscVolume1, 0.0},
        {"OscVolume1 =  0.25 ;", Synth::kOscVolume1, 0.25},
        {"OscVolume1 = nan;", Synth::kOscVolume1, 0.0},
        {"OscVolume1 = inf;", Synth::kOscVolume1, 0.0},
        {"OscVolume1 = -inf;", Synth::kOscVolume1, 0.0},
        {"OscVolume1 = 1e999;", Synth::kOscVolume1, 0.0},
        {"OscVolume1 = 0x1p-3;", Synth::kOscVolume1, 0.125},
        {"OscVolume1  = 0.5;", Synth::kOscVolume1, kept}, // key "OscVolume1 "
        {"oscvolume1 = 0.5;", Synth::kOscVolume1, kept},
        {"OscVolume1 = 0.2;\nOscVolume1 = 0.4;", Synth::kOscVolume1, 0.4},
        {"OscVolume1 = 0.5;\r", Synth::kOscVolume1, 0.5},
        {"FilterCutoff = 0.25;", Synth::kFilterCutoff, 0.25},
        {"FilterCutoff = 1;", Synth::kFilterCutoff, 1.0},
        {"FilterCutoff = 20;", Synth::kFilterCutoff, 0.0},
        {"FilterCutoff = 21000;", Synth::kFilterCutoff, 1.0},
        {"FilterCutoff = 25000;", Synth::kFilterCutoff, 1.0},
        {"FilterCutoff = 1000;", Synth::kFilterCutoff, 0.54185628904886496, 1e-12},
        {"FilterCutoff = nan;", Synth::kFilterCutoff, 0.0},
        {"FilterCutoff = inf;", Synth::kFilterCutoff, 0.0},
        {"FilterCutoff = 1e999;", Synth::kFilterCutoff, 0.0},
        {"FilterCutoff = -5;", Synth::kFilterCutoff, 0.0},
        {"OscWaveform1 = Sine;", Synth::kOscWaveform1, 0.0},
        {"OscWaveform2 = Wave-Ripple;", Synth::kOscWaveform2, 10.0 / 42.0},
        {"OscWaveform3 = LQ Noize 2;", Synth::kOscWaveform3, 14.0 / 42.0},
        {"OscWaveform1 = Pyrokinesis;", Synth::kOscWaveform1, 0.5},
        {"OscWaveform1 =  Sine;", Synth::kOscWaveform1, 0.0},
        {"OscWaveform1 = sine;", Synth::kOscWaveform1, 0.0},
        {"DistortionType = Gabber Heritage;", Synth::kDistortionType, 39.0 / 42.0},
        {"DistortionType = RAVLOK Thrashcore;", Synth::kDistortionType, 41.0 / 42.0},
        {"DistortionType = Linear;", Synth::kDistortionType, 0.0},
        {"DistortionType = Distortion;", Synth::kDistortionType, 0.0},
        {"FilterMode2 = HP 12dB;", Synth::kFilterMode2, 8.0 / 13.0},
        {"FilterMode2 = RBJ BandStop;", Synth::kFilterMode2, 3.0 / 13.0},
        {"FilterMode1 = Chebyshev LowPass 24dB;", Synth::kFilterMode1, 11.0 / 13.0},
        {"FilterMode2 = bogus;", Synth::kFilterMode2, 0.0},
        {"BassLayerAmount = 0.6295;", Synth::kBassLayerAmount, 0.5, 1e-15},
        {"BassLayerAmount = 1.259;", Synth::kBassLayerAmount, 1.0},
        {"BassLayerAmount = 2;", Synth::kBassLayerAmount, 1.0},
        {"BassLayerAmount = -1;", Synth::kBassLayerAmount, 0.0},
        {"BassLayerAmount = nan;", Synth::kBassLayerAmount, 0.0},
        {"RM2 = 0.5;", Synth::kRM2, 0.5},
        {"Reserved_03 = 0.5;", Synth::kGate, 0.25},
        {"Gate;= 0.5\n= 0.5;\nGate = ;\nGa = 0.5;", Synth::kGate, 0.25},
        {"OscWaveData = 0.1,0.2;\n[ZorbVexor_Config]\nConfig.X = 1;", Synth::kGate, 0.25},
        {"DistortionCurveData = ;", Synth::kGate, 0.25},
    };
    for (const Row& r : rows) {
        SynthProgram program;
        std::string curve;
        // The carrier comes after the row's line, so it shows that reading went on past it. It
        // also gives the reader one valid program line, without which a text of ignored lines
        // would be refused.
        const std::string text = std::string("Name = T;\n") + r.line + "\nGate = 0.25;\n";
        ASSERT_TRUE(readFrom(program, text, curve)) << r.line;
        EXPECT_EQ(curve, "") << r.line;
        EXPECT_EQ(program.getProgramName(), "T") << r.line;
        KXSynthProgram& got = program.getSynthProgram();
        KXSynthProgram expected = readBase();
        expected.gate = 0.25;
        // For the kGate rows this is the field the carrier has just set, and it receives the same
        // 0.25 again.
        double* field = expected.getParamField(r.tag);
        *field = r.stored;
        EXPECT_NEAR(*got.getParamField(r.tag), r.stored, r.tolerance) << r.line;
        *field = *got.getParamField(r.tag); // the tolerance checked above
        // Comparing the whole record catches a line that was stored in some other field, which the
        // single-field check above would miss.
        EXPECT_TRUE(sameRecord(got, expected)) << r.line;
    }
}

TEST(ProgramFileFormat, ReaderClearsFourFieldsTheFileMayLack)
{
    SynthProgram program;
    KXSynthProgram& r = program.getSynthProgram();
    // A nonzero start is needed: with zeros already there, a reader that left the fields alone
    // would pass too.
    r.fm.rmOsc2 = r.osc1params.lfoWaveWidth = r.osc2params.lfoWaveWidth = r.osc3params.lfoWaveWidth = 0.7;
    std::string curve;
    ASSERT_TRUE(readFrom(program, "Name = T;\nGate = 0.25;\n", curve));
    EXPECT_EQ(r.fm.rmOsc2, 0.0);
    EXPECT_EQ(r.osc1params.lfoWaveWidth, 0.0);
    EXPECT_EQ(r.osc2params.lfoWaveWidth, 0.0);
    EXPECT_EQ(r.osc3params.lfoWaveWidth, 0.0);
}

TEST(ProgramFileFormat, ReaderNames)
{
    const std::string ascii40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const std::string e = "\xC3\xA9";             // é
    const std::string emoji = "\xF0\x9F\x8E\xB5"; // 4 bytes
    // The strings are std::string and not plain pointers because one row holds a NUL byte, where a
    // C string would end.
    struct Row {
        std::string firstLine;
        std::string name;
    };
    // A name holds at most 32 bytes and is cut between whole UTF-8 characters. 31 letters plus the
    // 2-byte é make 33, so the é goes entirely; 30 plus é make exactly 32, so the é stays and the
    // x is dropped. The name runs from the first "=" to the ";" or a NUL, keeps its trailing
    // space, and may stand behind any key. With no name form or an empty value the default name
    // stays.
    const Row rows[] = {
        {"Title = Kick;", "Kick"},
        {"Name = " + ascii40 + ";", ascii40.substr(0, 32)},
        {"Name = " + ascii40.substr(0, 31) + e + ";", ascii40.substr(0, 31)},
        {"Name = " + ascii40.substr(0, 30) + e + "x;", ascii40.substr(0, 30) + e},
        {"Name = " + ascii40.substr(0, 30) + emoji + ";", ascii40.substr(0, 30)},
        {"Name = " + ascii40.substr(0, 28) + emoji + ";", ascii40.substr(0, 28) + emoji},
        {std::string("Name = Ab\0cd;", 13), "Ab"},
        {"Name = A=B ;\r", "A=B "},
        {"hello world", "Basic Bass Drum"},
        {"Name = ;", "Basic Bass Drum"},
        {"OscVolume1 = 0.5;", "0.5"},
    };
    for (const Row& r : rows) {
        SynthProgram program;
        std::string curve;
        ASSERT_TRUE(readFrom(program, r.firstLine + "\nGate = 0.25;\n", curve)) << r.firstLine;
        EXPECT_EQ(program.getProgramName(), r.name) << r.firstLine;
        // The first line is never a parameter line.
        EXPECT_EQ(program.getSynthProgram().osc1params.volume, 0.3) << r.firstLine;
    }

    // Without a name form, the next line is already a parameter line.
    SynthProgram program;
    std::string curve;
    ASSERT_TRUE(readFrom(program, "hello world\nOscVolume1 = 0.5;\n", curve));
    EXPECT_EQ(program.getProgramName(), "Basic Bass Drum");
    EXPECT_EQ(program.getSynthProgram().osc1params.volume, 0.5);
}

TEST(ProgramFileFormat, ReaderCurveLine)
{
    struct Row {
        const char* text;
        const char* curve;
    };
    // The key may have other text before it, the last of several curve lines wins, and the ";" is
    // required for the line to count as a curve.
    const Row rows[] = {
        {"Name = T;\nDistortionCurveData = 0.1,0.2;\n", "0.1,0.2"},
        {"Name = T;\nMyDistortionCurveData = 1,2;\n", "1,2"},
        {"Name = T;\nDistortionCurveData = 1,2;\r\n", "1,2"},
        {"Name = T;\nDistortionCurveData = 1;\nDistortionCurveData = 2;\n", "2"},
        {"Name = T;\nDistortionCurveData = 0.5", ""}, // no ";": an ordinary line, ignored
    };
    for (const Row& r : rows) {
        SynthProgram program;
        std::string curve;
        const bool ok = readFrom(program, r.text, curve);
        // The curve line is the sole program line in these texts, so the read succeeds exactly
        // when a curve was found; the last row, with none, is refused.
        EXPECT_EQ(ok, *r.curve != '\0') << r.text;
        EXPECT_EQ(curve, r.curve) << r.text;
    }
    // A first line is the name, even with the curve key.
    SynthProgram program;
    // Starting from a nonempty text tells a curve that was left alone from one that was cleared.
    std::string curve = "kept";
    ASSERT_TRUE(readFrom(program, "DistortionCurveData = 9;\nGate = 0.25;\n", curve));
    EXPECT_EQ(curve, "kept");
    EXPECT_EQ(program.getProgramName(), "9");
}

TEST(ProgramFileFormat, ReaderRefusesFilesWithoutProgramLines)
{
    std::string noEquals(1024, '\0');
    KxRandom rng(77);
    // Each "=" is drawn again until another byte comes up, so no line in this noise can have a
    // key. Line breaks and NULs may still occur.
    for (char& c : noEquals) {
        do
            c = static_cast<char>(rng.next() & 0xFF);
        while (c == '=');
    }
    // The third text has well-formed lines, but none of their keys belongs to a program parameter
    // or the distortion curve, so form alone does not make a file acceptable.
    const std::string texts[] = {
        "",
        "Name = X;\n",
        "Name = X;\nUnknownKey = 0.5;\nOscWaveData = 1,2;\n[ZorbVexor_Config]\nConfig.X = 1;\n",
        noEquals,
    };
    for (const std::string& text : texts) {
        SynthProgram program;
        program.setProgramName("Mine");
        // This is one of the four fields an accepted read clears. A reader that cleared them
        // before deciding to refuse would lose the 0.7 and fail the comparison below.
        program.getSynthProgram().fm.rmOsc2 = 0.7;
        const KXSynthProgram before = program.getSynthProgram();
        std::string curve = "my curve";
        // Failures are labelled by size because one of the texts is raw bytes.
        EXPECT_FALSE(readFrom(program, text, curve)) << text.size();
        EXPECT_TRUE(sameRecord(program.getSynthProgram(), before)) << text.size();
        EXPECT_EQ(program.getProgramName(), "Mine");
        EXPECT_EQ(curve, "my curve");
    }

    // "Reserved_03" is a file key: it counts, though it stores nothing.
    SynthProgram program;
    std::string curve;
    // The record differs from the default by nothing but the cleared fields, which shows that the
    // read really took place.
    EXPECT_TRUE(readFrom(program, "Name = X;\nReserved_03 = 0.5;\n", curve));
    EXPECT_TRUE(sameRecord(program.getSynthProgram(), readBase()));
}

TEST(ProgramFileFormat, LoadRefusesPathsItCannotRead)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // /dev/zero opens and reads without error but never ends and never has a line break, so the
    // load has to give up by itself instead of waiting for the end of the file.
    for (const std::string& path : {std::string(), dir.file("missing.kx"), dir.path(), std::string("/dev/zero")}) {
        SynthProgram program;
        const KXSynthProgram before = program.getSynthProgram();
        std::string curve = "my curve";
        EXPECT_FALSE(program.loadProgram(path, curve)) << path;
        EXPECT_TRUE(sameRecord(program.getSynthProgram(), before)) << path;
        EXPECT_EQ(program.getProgramName(), "Basic Bass Drum") << path;
        EXPECT_EQ(curve, "my curve") << path;
    }
}

TEST(ProgramFileFormat, LineEndsAndOverlongLines)
{
    // The golden file as it stands, with plain line feeds, gives the result that both altered
    // copies must match.
    SynthProgram lf;
    std::string lfCurve;
    ASSERT_TRUE(lf.loadProgram(programFile("default_program.golden.kx"), lfCurve));
    EXPECT_EQ(lfCurve, "CURVE");
    EXPECT_EQ(lf.getProgramName(), "Basic Bass Drum");

    std::string crlf;
    for (char c : goldenText()) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // A 2 MiB line that would change a volume if it were read.
    std::string withJunk = goldenText();
    const std::size_t after = withJunk.find("OscVolume2 = 0.3;\n");
    ASSERT_NE(after, std::string::npos);
    // The 18 skips the found line with its line feed, so the long line follows the real OscVolume2
    // line. The later of two equal keys wins, so reading the long one would leave 0.9. Its filler
    // is 2 * 1048576 bytes.
    withJunk.insert(after + 18, "OscVolume2 = 0.9;" + std::string(2u << 20, 'x') + "\n");

    TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const std::string& text : {crlf, withJunk}) {
        writeFile(dir.file("p.kx"), std::vector<unsigned char>(text.begin(), text.end()));
        SynthProgram program;
        std::string curve;
        ASSERT_TRUE(program.loadProgram(dir.file("p.kx"), curve));
        // A full match also shows that the lines after the overlong one were still read.
        EXPECT_TRUE(sameRecord(program.getSynthProgram(), lf.getSynthProgram()));
        EXPECT_EQ(program.getProgramName(), lf.getProgramName());
        EXPECT_EQ(curve, lfCurve);
    }
}

// The bass-layer amount is written as its own value and read back
// normalised, so save and load cycles keep it.
TEST(ProgramFileFormat, BassLayerAmountSurvivesCycles)
{
    // One amount lies inside the range and the other at its top, where a value pushed slightly
    // over would be held back.
    for (const double amount : {0.5, SynthProgram::kBassLayerAmountMax}) {
        SynthProgram live;
        live.getSynthProgram().bassLayerAmount = amount;
        // With amount 0.5 each pass writes 0.5, reads about 0.397 (0.5 / 1.259) and maps it back
        // to 0.5. If one of the two conversions were missing, the amount would move by a factor of
        // 1.259 per pass, and ten passes make even small drifts add up.
        for (int cycle = 0; cycle < 10; ++cycle) {
            SynthProgram loaded;
            std::string curve;
            ASSERT_TRUE(readFrom(loaded, written(live), curve));
            live.getSynthProgram().bassLayerAmount =
                throughParam(bassLayerParam(), loaded.getSynthProgram().bassLayerAmount);
        }
        EXPECT_NEAR(live.getSynthProgram().bassLayerAmount, amount, 1e-12);
    }
}

// Supplies the random material for the round trip. The seed is fixed, so a failing program number
// comes back on the next run; adding or reordering draws changes all programs after that point.
class ProgramFileFormatRoundTrip : public ::testing::Test {
protected:
    KxRandom rng{4242};
    double uniform() { return static_cast<double>(rng.next()) / KxRandom::kMax; }
    // Gives 0 to n - 1; n must be above zero because of the remainder.
    int below(int n) { return rng.next() % n; }

    // A plain 0..1 value, often at or near its edges.
    double unitValue()
    {
        // Half of the draws hit an exact end of the range. The third case gives 1e-7 to 2e-7,
        // small enough to be written with an exponent.
        switch (below(4)) {
        case 0: return 0.0;
        case 1: return 1.0;
        case 2: return 1e-7 * (1.0 + uniform());
        default: return uniform();
        }
    }

    std::string asciiName()
    {
        // Lengths run from 0 to 32, the reader's limit, so no name is cut on the way.
        std::string name(static_cast<std::size_t>(below(33)), ' ');
        for (char& c : name) {
            // Characters run from 0x20 to 0x7E. A semicolon is drawn again because it cannot
            // survive inside a name.
            do
                c = static_cast<char>(0x20 + below(0x5F));
            while (c == ';');
        }
        return name;
    }
};

TEST_F(ProgramFileFormatRoundTrip, SeededRandomPrograms)
{
    // Index i of count is stored as i / divisor.
    struct Selector {
        int tag;
        int count;
        double divisor;
    };
    // The distortion type has 42 entries over a divisor of 42, so its index stops at 41 and the
    // stored value stays below 1.0, which has no type name. The waveforms have 43, so there index
    // 42 is stored as exactly 1.0.
    const Selector selectors[] = {
        {Synth::kOscWaveform1, 43, 42.0},   {Synth::kOscWaveform2, 43, 42.0}, {Synth::kOscWaveform3, 43, 42.0},
        {Synth::kDistortionType, 42, 42.0}, {Synth::kFilterMode1, 14, 13.0},  {Synth::kFilterMode2, 14, 13.0},
    };
    // A null result means the tag holds a plain number; otherwise the pointer refers into the
    // array above.
    auto selectorOf = [&](int tag) -> const Selector* {
        for (const Selector& s : selectors)
            if (s.tag == tag)
                return &s;
        return nullptr;
    };
    auto curveSource = makeDistortion();
    // Six significant digits are off by at most half a unit in the last one. That weighs most near
    // 1.00000, where it is 0.000005 in 1.
    const double relative = 5e-6;

    for (int n = 0; n < 200; ++n) {
        SynthProgram saved;
        saved.setProgramName(asciiName().c_str());
        KXSynthProgram& s = saved.getSynthProgram();
        for (int tag = 0; tag < Synth::kNumUsedParams; ++tag) {
            double* field = s.getParamField(tag);
            if (const Selector* sel = selectorOf(tag))
                *field = below(sel->count) / sel->divisor;
            else if (tag == Synth::kFilterCutoff)
                *field = 20.0 + 20980.0 * uniform();
            else if (tag == Synth::kBassLayerAmount)
                *field = SynthProgram::kBassLayerAmountMax * unitValue();
            else
                *field = unitValue();
        }
        for (int i = 0; i < 512; ++i)
            curveSource->setLutValue(i, 2.0 * uniform() - 1.0);
        const std::string curveText = curveSource->getLutDataString();
        const std::string first = written(saved, curveText);

        SynthProgram loaded;
        std::string curve;
        ASSERT_TRUE(readFrom(loaded, first, curve)) << n;
        // An empty name is written as an empty value, for which the reader keeps the fresh
        // program's default name.
        const std::string expectedName = saved.getProgramName().empty() ? "Basic Bass Drum" : saved.getProgramName();
        EXPECT_EQ(loaded.getProgramName(), expectedName) << n;
        EXPECT_EQ(curve, curveText) << n;
        KXSynthProgram& l = loaded.getSynthProgram();
        for (int tag = 0; tag < Synth::kNumUsedParams; ++tag) {
            const double want = *s.getParamField(tag);
            // The loaded value is normalised for two tags, so it is brought back to the written
            // scale before comparing; a normalised cutoff of 0.5 becomes 20 + 20980 / 32, or
            // 675.625.
            double got = *l.getParamField(tag);
            if (tag == Synth::kBassLayerAmount)
                got *= SynthProgram::kBassLayerAmountMax;
            else if (tag == Synth::kFilterCutoff)
                got = 20.0 + 20980.0 * std::pow(got, 5.0);
            // Selectors travel as names, and the reader's index over divisor is the same division
            // as here, so they must match to the last bit. Plain numbers lose digits in the text.
            if (selectorOf(tag))
                EXPECT_EQ(got, want) << n << " tag " << tag;
            else
                EXPECT_LE(std::abs(got - want), relative * std::abs(want)) << n << " tag " << tag;
        }
        // The EXPECT checks above do not stop the test, so this ends it at the first bad program
        // instead of repeating the failure up to 200 times.
        ASSERT_FALSE(HasFailure()) << n;

        // As the plug-in core applies a load.
        l.bassLayerAmount = throughParam(bassLayerParam(), l.bassLayerAmount);
        l.filterCutoff = throughParam(filterCutoffParam(), l.filterCutoff);
        // Puts back an empty name, which the load replaced with the default; otherwise the first
        // line would differ.
        loaded.setProgramName(saved.getProgramName().c_str());
        // Digits were lost in the first write, but writing the loaded values again must lose
        // nothing more, so the texts agree byte for byte.
        EXPECT_EQ(written(loaded, curve), first) << n;
    }
}
