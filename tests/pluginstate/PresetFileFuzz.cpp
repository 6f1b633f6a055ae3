/*
 * Feeds altered preset files to LoadProgFromFXPBuffer and checks the plug-in afterwards. A file
 * saved by the plug-in itself is turned into three seed forms, and each run copies one and may
 * alter it. An accepted input must leave a state in which stateFault finds nothing, a refused one
 * must leave the serialized state as it was. One plug-in object serves the whole loop, so what an
 * accepted input set is still there for the next.
 */
#include "FuzzDriver.h"
#include "PluginStateCheck.h"

#include <bit>
#include <cstdio>
#include <memory>

namespace StateFuzz {

namespace {

// Stores v with its high byte first: 0x01020304 becomes 01 02 03 04. A write that would pass the
// end is dropped whole, so callers may aim past a short vector.
void putBig(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    if (at + 4 > b.size())
        return;
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

// The three forms a reader meets: as written, without the framework's
// marker, and the parameter form.
std::vector<std::vector<uint8_t>> seeds(ZorbVexor& plug, const std::string& workDir)
{
    const std::string path = workDir + "/preset_fuzz_seed.fxp";
    plug.SaveProgAsFXP(path);
    std::vector<uint8_t> written;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c = 0;
        while ((c = std::fgetc(f)) != EOF)
            written.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    // Also covers a file that could not be opened, since written is then empty. The erase below
    // needs bytes 60 to 67 to exist.
    if (written.size() < 68)
        return {};
    std::vector<uint8_t> bare = written;
    // Taking out eight bytes moves the rest down, so the fields at 4 and 56 are written again; the
    // one at 56 counts what follows offset 60.
    bare.erase(bare.begin() + 60, bare.begin() + 68);
    putBig(bare, 4, static_cast<uint32_t>(bare.size()));
    putBig(bare, 56, static_cast<uint32_t>(bare.size() - 60));
    std::vector<uint8_t> params(written.begin(), written.begin() + 56);
    params[8] = 'F', params[9] = 'x', params[10] = 'C', params[11] = 'k';
    params.resize(56 + 4 * 157);
    putBig(params, 4, static_cast<uint32_t>(params.size()));
    // 0.5f has the bits 0x3F000000, stored as 3F 00 00 00. The 157 values fill this 684-byte form
    // from offset 56 to its end.
    for (int tag = 0; tag < 157; ++tag)
        putBig(params, 56 + 4 * static_cast<std::size_t>(tag), std::bit_cast<uint32_t>(0.5f));
    return {written, bare, params};
}

// The header's integer fields, and the values that test their bounds.
const std::size_t kFields[] = {4, 12, 16, 20, 24, 56};

std::vector<uint8_t> generate(Rng& rng, const std::vector<std::vector<uint8_t>>& seeds)
{
    std::vector<uint8_t> bytes = seeds[rng.below(static_cast<uint32_t>(seeds.size()))];
    switch (rng.below(5)) {
    case 0: // as it is
        break;
    case 1: { // one header field at an edge
        const std::size_t at = kFields[rng.below(std::size(kFields))];
        const uint32_t sizes[] = {0, 0xFFFFFFFF, 0x7FFFFFFF, static_cast<uint32_t>(bytes.size()),
                                  static_cast<uint32_t>(bytes.size() - 8), static_cast<uint32_t>(bytes.size() - 60)};
        // below(3) - 1 shifts the value by -1, 0 or 1 with unsigned wrap, so 0 can become
        // 0xFFFFFFFF and 0xFFFFFFFF can become 0.
        putBig(bytes, at, sizes[rng.below(std::size(sizes))] + static_cast<uint32_t>(rng.below(3)) - 1u);
        break;
    }
    case 2: // a parameter value in the parameter form
        // The value runs from 0 to 1.999, so about half of the draws lie above 1.
        putBig(bytes, 56 + 4 * rng.below(157), std::bit_cast<uint32_t>(static_cast<float>(rng.below(2000)) / 1000.0f));
        break;
    case 3: // random bytes of a random length
        bytes.resize(rng.below(1200));
        for (uint8_t& b : bytes)
            b = rng.byte();
        break;
    default:
        mutate(rng, bytes);
        break;
    }
    return bytes;
}

} // namespace

Result fuzzPresetFiles(unsigned seed, long runs, const std::string& workDir)
{
    Rng rng(seed);
    Result result;
    const std::unique_ptr<ZorbVexor> plug = ZorbVexorTestAccess::make();
    const std::vector<std::vector<uint8_t>> forms = seeds(*plug, workDir);
    // generate indexes the list of forms, so an empty list has to end the run here.
    if (forms.empty()) {
        result.failure = "cannot write a seed file into " + workDir;
        return result;
    }
    for (long run = 0; run < runs && result.ok(); ++run) {
        std::vector<uint8_t> input = generate(rng, forms);
        ++result.inputs;
        const std::vector<uint8_t> before = serialized(*plug);
        ByteChunk file;
        file.PutBytes(input.data(), static_cast<int>(input.size()));
        if (plug->LoadProgFromFXPBuffer(file)) {
            ++result.accepted;
            result.failure = stateFault(*plug);
        } else {
            ++result.refused;
            if (serialized(*plug) != before)
                result.failure = "a refused preset file changed the state";
        }
        if (!result.ok())
            result.failingInput = input;
    }
    return result;
}

} // namespace StateFuzz
