// Writes the benchmark song (see BenchSong.h) as a Standard MIDI File.

#include "BenchSong.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_midi OUT.mid\n");
        return 1;
    }
    if (!Smf::benchSong().save(argv[1])) {
        std::fprintf(stderr, "make_bench_midi: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
