// The program reader against random bytes, damaged copies of the golden
// file and soups of near-valid lines. Bounded (a fixed seed, in memory) so
// it runs with every test build; make fuzz runs the same check for longer.

#include "DistortionTypes.h"
#include "FilterUti.h"
#include "KxRandom.h"
#include "ProgramFileFixture.h"
#include "ProgramReaderCheck.h"
#include "SynthProgram.h"
#include "TempDir.h"
#include "WaveformProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

// One seeded generator feeds all the inputs, so case n is the same on each run of a build. An
// extra draw anywhere shifts the cases that come after it.
struct Rng {
    KxRandom r{20261214};
    int below(int n) { return r.next() % n; }
    bool chance(int inN) { return below(inN) == 0; }
    // The list must not be empty, since below() takes a remainder by its size.
    template <typename T>
    const T& pick(const std::vector<T>& v)
    {
        return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
    }
};

// Both the empty string and the full length can come up, and the bytes cover all 256 values, NUL
// and line breaks included.
std::string randomBytes(Rng& rng, int maxLength)
{
    std::string s(static_cast<std::size_t>(rng.below(maxLength + 1)), '\0');
    for (char& c : s)
        c = static_cast<char>(rng.below(256));
    return s;
}

// Each piece keeps its line feed, so joining the pieces gives the text back unchanged: "a\nb"
// splits into "a\n" and "b". Empty text gives no pieces.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string mutated(Rng& rng, const std::string& golden)
{
    // The NUL needs the counted constructor, because a literal holding just a NUL would make an
    // empty string.
    static const std::vector<std::string> inserts = {" = ", "=", ";", "\r", "\n", std::string(1, '\0')};
    std::string s = golden;
    // One to six changes pile up on the same text, so a later step works on what the earlier ones
    // left, which may be nothing.
    const int steps = 1 + rng.below(6);
    for (int k = 0; k < steps; ++k) {
        // The size is read at each call, so the position fits the text as it is now. It may equal
        // the size, which is valid for inserting and truncating.
        const auto at = [&] { return static_cast<std::size_t>(rng.below(static_cast<int>(s.size()) + 1)); };
        switch (rng.below(6)) {
        case 0: // flip a byte
            // The mask is 1 to 255, never 0, so the byte really changes. The remainder brings a
            // position at the very end back to 0, and the empty check keeps it from dividing by
            // zero.
            if (!s.empty())
                s[at() % s.size()] ^= static_cast<char>(1 + rng.below(255));
            break;
        case 1:
        case 2: { // delete or duplicate a line
            std::vector<std::string> lines = splitLines(s);
            // With no lines left, the draw below would take a remainder by zero.
            if (lines.empty())
                break;
            const auto i = static_cast<std::size_t>(rng.below(static_cast<int>(lines.size())));
            if (rng.chance(2))
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            else
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
            s.clear();
            for (const std::string& l : lines)
                s += l;
            break;
        }
        case 3: // truncate
            // The position never exceeds the size, so this shortens the text or leaves it alone
            // and adds no padding.
            s.resize(at());
            break;
        default: // insert a separator or a line break
            s.insert(at(), rng.pick(inserts));
            break;
        }
    }
    return s;
}

// Holds the parts that tokenSoup joins into lines. The first separator and the first end are the
// writer's own form; the others move the key's end by a character, pad the value, or leave a line
// unfinished or with text after its ";".
struct Vocabulary {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::vector<std::string> separators = {" = ", "=", " =", "= ", "  = ", " =  "};
    std::vector<std::string> ends = {";", ";\r", "", ";;", " ;", ";x"};
};

Vocabulary makeVocabulary()
{
    Vocabulary v;
    const SynthProgram program;
    // Each parameter gives one right key and three near misses, so most parameter-like lines in a
    // soup test that close is not enough.
    for (const Parameter& p : program.getParamMap()) {
        const std::string& k = p.name;
        v.keys.push_back(k);
        v.keys.push_back(k.substr(0, k.size() - 1)); // one letter short
        v.keys.push_back(k + " ");
        std::string otherCase = k;
        // Flipping bit 0x20 swaps the case of an ASCII letter, so "OscVolume1" becomes
        // "oscVolume1".
        otherCase[0] = static_cast<char>(otherCase[0] ^ 0x20);
        v.keys.push_back(otherCase);
    }
    for (const char* k : {"Name", "DistortionCurveData", "MyDistortionCurveData", "OscWaveData", "[ZorbVexor_Config]"})
        v.keys.push_back(k);

    for (int i = 0; i < Types::kNumWaveforms; ++i)
        v.values.push_back(WaveformProvider::getWaveformText(static_cast<Types::eWaveform>(i)));
    for (const char* name : Types::kDistortionTypeNames)
        v.values.push_back(name);
    for (int t = 0; t < Types::kNumFilterTypes; ++t)
        v.values.push_back(FilterUti::getFilterModeText(static_cast<Types::eFilterType>(t)));
    for (const char* alias : {"Wave-Ripple", "LQ Noize 2", "Pyrokinesis", "RAVLOK Thrashcore", "Gabber Heritage",
                              "Distortion", "HP 12dB", "RBJ-BP", "BS 12dB", "StateVariable LowPass"})
        v.values.push_back(alias);
    for (const char* number : {"0", "1", "0.5", "-0", "nan", "-nan", "inf", "-inf", "1e999", "-1e999", "0x1p-3",
                               "1e-320", "21000", "20", "1000", "1.259", "0.6295", "  0.25 ", "abc", ""})
        v.values.push_back(number);
    // 400 nines are beyond the largest double, about 1.8e308, and overflow. The long fraction on
    // the next line is an ordinary number near 0.333 that merely takes many digits.
    v.values.push_back(std::string(400, '9'));
    v.values.push_back("0." + std::string(400, '3'));
    v.values.push_back("\xC3\xA9\xF0\x9F\x8E\xB5");       // valid UTF-8
    v.values.push_back("\xC3\x28\xF0\x9F\x8E\xE2\x82");   // invalid UTF-8
    v.values.push_back(std::string(40, 'x') + "\xC3\xA9"); // long name
    // The explicit length of 3 keeps the B, which a plain literal would lose at the NUL.
    v.values.push_back(std::string("A\0B", 3));
    return v;
}

// Builds 0 to 39 lines. One in twelve is a bare value, one keyed line in eight has two values run
// together, and one line in twenty lacks its line feed and so merges with the next. Whatever comes
// first is read as the name line.
std::string tokenSoup(Rng& rng, const Vocabulary& v)
{
    std::string s;
    const int lines = rng.below(40);
    for (int i = 0; i < lines; ++i) {
        if (rng.chance(12)) {
            s += rng.pick(v.values); // a line without a key
        } else {
            s += rng.pick(v.keys);
            s += rng.pick(v.separators);
            s += rng.pick(v.values);
            if (rng.chance(8))
                s += rng.pick(v.values);
            s += rng.pick(v.ends);
        }
        if (!rng.chance(20))
            s += '\n';
    }
    return s;
}

} // namespace

TEST(ProgramFileFuzz, SeededInputsKeepTheReaderRules)
{
    constexpr int kInputsPerKind = 3500;
    const std::string golden = goldenText();
    ASSERT_FALSE(golden.empty());
    // The check returns an empty string when the rules hold. It must accept the undamaged file
    // first, or failures on damaged copies would say nothing.
    ASSERT_EQ(ProgramReaderCheck::check(golden), "");
    const Vocabulary vocabulary = makeVocabulary();
    Rng rng;
    int accepted = 0;
    // The three kinds take turns, 10500 inputs in all, so an early failure may come from any of
    // them.
    for (int n = 0; n < 3 * kInputsPerKind; ++n) {
        std::string input;
        switch (n % 3) {
        case 0: input = randomBytes(rng, 4096); break;
        case 1: input = mutated(rng, golden); break;
        default: input = tokenSoup(rng, vocabulary); break;
        }
        bool ok = false;
        const std::string broken = ProgramReaderCheck::check(input, &ok);
        if (!broken.empty()) {
            TempDir dir;
            // The directory is kept so that the failing input is still there to be loaded after
            // the test ends.
            dir.keep();
            const std::string path = dir.file("case_" + std::to_string(n) + ".kx");
            writeFile(path, std::vector<unsigned char>(input.begin(), input.end()));
            FAIL() << "case " << n << ": " << broken << "; input saved as " << path;
        }
        accepted += ok ? 1 : 0;
    }
    // Both outcomes must have been exercised, or the generators are broken.
    EXPECT_GT(accepted, kInputsPerKind / 2);
    EXPECT_LT(accepted, 3 * kInputsPerKind - kInputsPerKind / 2);
}
