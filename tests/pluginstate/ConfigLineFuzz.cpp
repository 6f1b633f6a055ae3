/*
 * Feeds generated configuration lines to the two line parsers and, on one run in 16, through a
 * file to PlugConfig::loadConfig. An input is put together from a word table and sometimes
 * mutated; the parsers' results are then checked against the line and against each other. The loop
 * ends at the first failed check, and the caller gets the counts, the failure text and the bytes
 * that caused it.
 */
#include "FuzzDriver.h"

#include "PlugConfig.h"
#include "PlugConfigLines.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace StateFuzz {

namespace {

using namespace Kraxwerke;

// The first seven entries must stay the keys, because generateLine draws its key with below(7); a
// word put among them would be used as a key.
const char* const kWords[] = {kLastSelectedProgramFile, kLastSelectedDistoCurveFile, kUiConfigVisibleTab,
                              kUiConfigScopeDrawMode, kUiConfigScopeDrawInput, kUiConfigScopeDrawOutput,
                              kUiConfigScopeZoom, " = ", ";", "\r", "\n", " ", "nan", "inf", "-1e999",
                              "1e300", "0x1p3", "+2", "-0", "2.5", "/tmp", "[ZorbVexor_Config]"};

std::vector<uint8_t> generateLine(Rng& rng)
{
    std::string line;
    // Half are well formed: a key, the separator, a value word and ";".
    if (rng.oneIn(2))
        line = std::string(kWords[rng.below(7)]) + " = " + kWords[rng.below(std::size(kWords))] + ";";
    for (uint32_t n = rng.below(6); n > 0; --n)
        line += kWords[rng.below(std::size(kWords))];
    std::vector<uint8_t> bytes(line.begin(), line.end());
    if (rng.oneIn(2))
        mutate(rng, bytes);
    return bytes;
}

// memchr searches the whole kTextSize bytes of a field, so a terminator anywhere inside passes and
// a field without one fails.
bool fieldsHold(const Kraxwerke::PlugConfig& config)
{
    for (const char* text : {config.name, config.lastSelectedProgramFile, config.lastSelectedDistoCurveFile,
                             config.reserved1, config.reserved2})
        if (std::memchr(text, 0, Kraxwerke::PlugConfig::kTextSize) == nullptr)
            return false;
    for (const double v : {config.visibleTab.load(), config.scopeDrawMode, config.scopeDrawInput,
                           config.scopeDrawOutput, config.scopeZoom})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

Result fuzzConfigLines(unsigned seed, long runs, const std::string& workDir)
{
    Rng rng(seed);
    Result result;
    const std::string path = workDir + "/config_line_fuzz.kx";
    for (long run = 0; run < runs && result.ok(); ++run) {
        std::vector<uint8_t> input = generateLine(rng);
        ++result.inputs;
        const std::string_view line(reinterpret_cast<const char*>(input.data()), input.size());
        const std::string text = Kraxwerke::configLine2String(line);
        const double number = Kraxwerke::configLine2Double(line);
        // The first check that fails is the one reported. When the text is empty the number has to
        // compare equal to 0, which -0 does too.
        if (!std::isfinite(number))
            result.failure = "configLine2Double gave a value that is not finite";
        else if (!text.empty() && line.find(text) == std::string_view::npos)
            result.failure = "configLine2String gave text that is not in the line";
        else if (text.empty() && number != 0.0)
            result.failure = "a number without a value";
        // Every 16th input also goes through a file, lines and all.
        if (result.ok() && run % 16 == 0) {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr) {
                result.failure = "cannot write " + path;
            } else {
                // An empty vector's data() may be null, so for an empty input nothing is written
                // and the file stays as "wb" made it, with no bytes.
                if (!input.empty())
                    std::fwrite(input.data(), 1, input.size(), file);
                // Closed before loadConfig gets the path, or buffered bytes might not be in the
                // file yet.
                std::fclose(file);
                Kraxwerke::PlugConfig config(1, 9, 0, 5985);
                if (!config.loadConfig(path))
                    result.failure = "loadConfig could not read its file";
                else if (!fieldsHold(config))
                    result.failure = "loadConfig left a field unterminated or not finite";
            }
        }
        (text.empty() ? result.refused : result.accepted) += 1;
        if (!result.ok())
            result.failingInput = input;
    }
    std::remove(path.c_str());
    return result;
}

} // namespace StateFuzz
