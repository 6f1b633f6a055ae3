// make fuzz: one driver for many inputs. Prints the seed and the counts; on a
// failure writes the input to a file and exits 1.

#include "FuzzDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Exit code 0 means that no check failed, 1 that the driver reported a failure, 2 that an option
// was unknown.
int main(int argc, char** argv)
{
    long runs = 1000000;
    unsigned seed = 1;
    std::string workDir = ".";
    // Options come as pairs of name and value, so i steps by two, and i + 1 < argc keeps the value
    // in range.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--dir") == 0)
            workDir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--seed S] [--dir FOLDER]\n", argv[0]);
            return 2;
        }
    }
    // The build has to define both macros: ZV_FUZZ_DRIVER as a function with the drivers'
    // signature, ZV_FUZZ_NAME as a C string.
    const StateFuzz::Result result = ZV_FUZZ_DRIVER(seed, runs, workDir);
    std::printf("%s seed=%u inputs=%ld accepted=%ld refused=%ld\n", ZV_FUZZ_NAME, seed, result.inputs,
                result.accepted, result.refused);
    if (result.ok())
        return 0;
    const std::string failing = workDir + "/" + ZV_FUZZ_NAME + "_failure.bin";
    if (std::FILE* file = std::fopen(failing.c_str(), "wb")) {
        // A driver can fail before its first input, as fuzzPresetFiles does without seed forms;
        // there are then no bytes to write.
        if (!result.failingInput.empty())
            std::fwrite(result.failingInput.data(), 1, result.failingInput.size(), file);
        std::fclose(file);
    }
    std::printf("FAILED: %s; input written to %s\n", result.failure.c_str(), failing.c_str());
    return 1;
}
