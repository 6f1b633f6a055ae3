// libFuzzer entry point: the program file reader must keep its rules on any
// input. Replay a saved input with: fuzz_program_reader <file>

#include "ProgramReaderCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string broken = ProgramReaderCheck::check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "program reader: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
